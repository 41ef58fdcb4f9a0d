#!/usr/bin/python3
"""Where the notes landed in a recording of the program's sound, below a
millisecond, and whether each question was heard whole.

Each note is found by cross-correlating the first 40 ms of a sample-exact
rendering of that note alone with the recording, after the tails of the notes
already found have been subtracted from it; the peak is refined between
samples with a parabola. The onsets of each phrase are fitted to a grid
(offset and period, least squares), and a note's error is its distance from
that grid. Prints one markdown table row over all phrases: the median and
largest onset error (and each phrase's own), the first note's length against
its nominal length (where the grid of the other notes puts the first onset,
against where it was heard), the dropouts (runs of exact silence while notes
sound), how many phrases began with a whole first note, and how many were
heard whole from end to end.

A note is whole when its first 20 ms are heard as rendered: normalised
correlation at least 0.9 with its clean rendering (the tails of earlier
notes taken away), and for a phrase's first note, which follows silence, an
attack that rises as the piano's does (RMS of the first 2 ms at most 0.4 of
the RMS 8 to 16 ms in; a note whose first milliseconds never reached the
sink starts at full level, and a cut of 1 or 2 ms still correlates well). A
phrase is whole when every note is, every note's length as heard (from its
onset to the next one's) is within 1 ms of its length as the synthesizer
places it (on its 64-frame blocks), and no dropout falls in it.

usage: heard_onsets.py LABEL REFERENCE.raw NOTES.txt [HEARD.raw]
  REFERENCE, NOTES: what `midi_timing reference` writes (mono float32 notes
  and one line per note: phrase note-length, index, first frame, frame count).
  HEARD: the recording, stereo float32 at 44100 Hz; without it the sum of the
  reference notes is analysed, which gives the floor of the method and of the
  synthesizer's 64-frame blocks.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import audio  # noqa: E402

RATE = audio.RATE
BEFORE, AFTER = int(0.002 * RATE), int(0.040 * RATE)  # the window around an onset
ATTACK = int(0.020 * RATE)  # the part of a note judged whole or cut
WHOLE = 0.9  # the least correlation of a whole attack with its clean rendering
LENGTH_MS = 1.0  # the most a whole note's length may differ from the length sent
BLOCK = 64  # the frames the synthesizer renders between two looks at its messages
# Where a phrase's first note is looked for around the place the previous
# phrase and the pause put it: a new output may start its sound a few
# hundred milliseconds late, and the whole phrase with it, and a recorder of
# a sink's monitor may miss part of a second where the sink changes its
# latency for a new stream.
FIRST_SEARCH = int(1.0 * RATE)
GOALS = ("onset error median at most 0.4 ms, max at most 1.5 ms; every question whole (every "
         "note's attack as rendered, its length within 1 ms); no dropouts")


class Note:
    def __init__(self, length, index, start, samples):
        self.length, self.index, self.start, self.samples = length, index, start, samples
        # Where its sound begins on the play's timeline (a block boundary).
        self.onset = start + int(np.argmax(np.abs(samples) > 1e-7))
        self.lag = None

    def add_into(self, signal, origin, lag):
        """Adds the note, moved by lag frames, into signal whose frame 0 is origin."""
        begin = self.start + lag - origin
        lo, hi = max(begin, 0), min(begin + len(self.samples), len(signal))
        if lo < hi:
            signal[lo:hi] += self.samples[lo - begin:hi - begin]


def read_notes(reference_path, notes_path):
    reference = np.fromfile(reference_path, dtype=np.float32).astype(np.float64)
    notes, offset = [], 0
    for line in open(notes_path):
        if not line.strip():
            continue
        length, index, start, frames = (int(float(x)) for x in line.split())
        notes.append(Note(length, index, start, reference[offset:offset + frames]))
        offset += frames
    return notes


def phrases(notes):
    group = []
    for note in notes:
        if note.index == 0 and group:
            yield group
            group = []
        group.append(note)
    if group:
        yield group


def best_lag(piece, stretch, first_lag):
    """The sub-frame lag (first_lag + offset) at which piece best matches stretch."""
    products = np.correlate(stretch, piece, mode="valid")
    energy = np.cumsum(np.concatenate([[0.0], stretch ** 2]))
    window = energy[len(piece):] - energy[:-len(piece)]
    scores = products / np.sqrt(np.maximum(window, 1e-20) * np.dot(piece, piece))
    peak = int(np.argmax(scores))
    shift = 0.0
    if 0 < peak < len(scores) - 1:
        a, b, c = scores[peak - 1:peak + 2]
        if a - 2 * b + c != 0:
            shift = 0.5 * (a - c) / (a - 2 * b + c)
    return first_lag + peak + shift


def locate(phrase, heard, earlier, lag):
    """Finds each note of a phrase in heard, starting near lag; sets note.lag."""
    for k, note in enumerate(phrase):
        # A phrase starts after a pause of unknown length; within it a note
        # is looked for within half a note of where its predecessor puts it.
        search = FIRST_SEARCH if k == 0 else int(min(0.45 * note.length, 100) * RATE / 1000)
        origin = note.onset - BEFORE + int(round(lag)) - search
        size = BEFORE + AFTER + 2 * search
        if origin < 0 or origin + size > len(heard):
            raise SystemExit(f"note {k} of the {note.length} ms phrase is outside the recording")
        # What the notes already found still sound there is taken away.
        tails = np.zeros(size)
        for previous in earlier:
            previous.add_into(tails, origin, int(round(previous.lag)))
        stretch = heard[origin:origin + size] - tails
        piece = np.zeros(BEFORE + AFTER)
        note.add_into(piece, note.onset - BEFORE, 0)
        note.lag = best_lag(piece, stretch, int(round(lag)) - search)
        lag = note.lag
        earlier.append(note)
    return lag


def attack_match(note, heard, earlier):
    """Normalised correlation of the note's first 20 ms as heard (at its
    sub-frame lag, the tails of the earlier notes taken away) with its clean
    rendering."""
    begin = note.onset + note.lag
    origin = int(np.floor(begin)) - 1
    tails = np.zeros(ATTACK + 3)
    for previous in earlier:
        if previous is not note:
            previous.add_into(tails, origin, int(round(previous.lag)))
    stretch = heard[origin:origin + ATTACK + 3] - tails
    heard_attack = np.interp(begin + np.arange(ATTACK), origin + np.arange(ATTACK + 3), stretch)
    clean = note.samples[note.onset - note.start:note.onset - note.start + ATTACK]
    norm = np.sqrt(np.dot(heard_attack, heard_attack) * np.dot(clean, clean))
    return float(np.dot(heard_attack, clean) / norm) if norm > 0 else 0.0


def length_errors(phrase):
    """Each note's length as heard (onset to next onset) against its length
    as the synthesizer places it, in frames. The notes are sent back to back,
    each `length` after the last; the synthesizer starts each on the 64-frame
    block nearest its place, which it counts from its output's start: the
    block boundaries fall at some phase of the notes' timeline, the one that
    explains the heard onsets best."""
    heard = np.array([note.onset + note.lag for note in phrase])
    nominal = np.arange(len(phrase)) * phrase[0].length * RATE / 1000.0
    best = None
    for phase in np.arange(0.0, BLOCK, 0.25):
        placed = BLOCK * np.round((nominal + phase) / BLOCK)
        residual = heard - placed
        residual -= np.median(residual)
        if best is None or np.max(np.abs(residual)) < np.max(np.abs(best)):
            best = residual
    return np.diff(best)


def attack_ratio(note, heard):
    """RMS of the first 2 ms of the note's sound as heard, from its first
    sample above about -60 dBFS, against its RMS 8 to 16 ms in; the note
    follows silence. Measured from where the sound begins rather than where
    the note was located, which a note that lost its first milliseconds
    matches by its later ones."""
    begin = int(round(note.onset + note.lag)) - BEFORE
    stretch = heard[begin:begin + AFTER]
    return audio.attack_ratio(stretch * 32768.0)


def main():
    label, reference_path, notes_path = sys.argv[1:4]
    notes = read_notes(reference_path, notes_path)
    end = max(note.start + len(note.samples) for note in notes)
    if len(sys.argv) > 4:
        heard = np.fromfile(sys.argv[4], dtype=np.float32)[0::2].astype(np.float64)
        # A monitor of an idle sink may give nothing until a stream plays, so
        # that the first note can come at once: silence before it leaves room
        # for the search around its place.
        heard = np.concatenate([np.zeros(RATE + FIRST_SEARCH), heard])
    else:
        # A second of silence before, as a recording has.
        heard = np.zeros(end + 2 * RATE)
        for note in notes:
            note.add_into(heard, -RATE, 0)
    first_heard = int(np.argmax(np.abs(heard) > 1e-4))
    if np.abs(heard[first_heard]) <= 1e-4:
        print(f"| heard timing, {label} | nothing was heard | {GOALS} |")
        return
    lag = first_heard - min(note.onset for note in notes)
    errors, first_notes, gaps, earlier, each, matches = [], [], 0, [], [], []
    ratios, whole_phrases, worst_match, worst_length = [], 0, 1.0, 0.0
    for phrase in phrases(notes):
        lag = locate(phrase, heard, earlier, lag)
        heard_onsets = np.array([note.onset + note.lag for note in phrase]) / RATE * 1000.0
        k = np.arange(len(phrase))
        period, offset = np.polyfit(k, heard_onsets, 1)
        phrase_errors = np.abs(heard_onsets - (offset + period * k))
        errors.extend(phrase_errors)
        each.append((np.median(phrase_errors), np.max(phrase_errors)))
        # The first note's length against the grid of the others: how far
        # they put its onset after the heard one (a lengthened first note is
        # heard early against them).
        _, rest_offset = np.polyfit(k[1:], heard_onsets[1:], 1)
        first_notes.append(rest_offset - heard_onsets[0])
        phrase_matches = [attack_match(note, heard, earlier) for note in phrase]
        matches.append(phrase_matches[0])
        worst_match = min(worst_match, *phrase_matches)
        ratios.append(attack_ratio(phrase[0], heard))
        sounding = heard[max(int(phrase[0].onset + phrase[0].lag), 0):
                         int(phrase[-1].onset + phrase[-1].lag + phrase[-1].length * RATE / 1000)]
        phrase_gaps = audio.silent_gaps(sounding)
        gaps += phrase_gaps
        lengths = np.abs(length_errors(phrase)) / RATE * 1000.0
        worst_length = max(worst_length, float(np.max(lengths)))
        if (min(phrase_matches) >= WHOLE and ratios[-1] <= audio.WHOLE_ATTACK_RATIO
                and np.max(lengths) <= LENGTH_MS and phrase_gaps == 0):
            whole_phrases += 1
    worst_first = max(first_notes, key=abs)
    whole = sum(1 for match, ratio, length in zip(matches, ratios, first_notes)
                if match >= WHOLE and ratio <= audio.WHOLE_ATTACK_RATIO and abs(length) <= LENGTH_MS)
    # Every phrase's own figures: one bad question among many shows.
    phrases_text = ", ".join(f"{median:.2f}/{largest:.2f}" for median, largest in each)
    print(f"| heard timing, {label} | onset error median {np.median(errors):.2f} ms, "
          f"max {np.max(errors):.2f} ms; first note {worst_first:+.2f} ms off its length "
          f"(worst of {len(first_notes)}); whole questions {whole_phrases} of {len(first_notes)} "
          f"(worst length {worst_length:.2f} ms off); "
          f"whole first notes {whole} of {len(first_notes)} (worst attack correlation "
          f"{min(matches):.2f}, ratio {max(ratios):.2f}; of any note {worst_match:.2f}); "
          f"dropouts {gaps}; "
          f"each phrase's median/max ms: "
          f"{phrases_text} | {GOALS} |")


if __name__ == "__main__":
    main()
