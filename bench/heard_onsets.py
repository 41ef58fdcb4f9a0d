#!/usr/bin/python3
"""Where the notes landed in a recording of the program's sound.

Each note is found by matching a short stretch of an offline rendering, in
which every note sits exactly at its nominal place, against the recording:
the lag of the best match, added to where the reference placed the note, is
where it was heard. The spacing error of a note is its distance from the
previous note of its phrase against the nominal note length. Prints
markdown table rows.

usage: heard_onsets.py REFERENCE.raw SCHEDULE.txt HEARD.raw  (float32, 44100 Hz;
REFERENCE mono, HEARD stereo; SCHEDULE: one line per phrase, its note length
then the reference frames of its Note Ons)
"""
import sys

import numpy as np

RATE = 44100
WINDOW = (int(0.002 * RATE), int(0.040 * RATE))  # before and after an onset


def match(reference, heard, onset, guess, search):
    """The lag (frames, sub-frame) that best aligns the reference's note at onset."""
    piece = reference[onset - WINDOW[0]:onset + WINDOW[1]]
    best, best_lag, scores = -2.0, None, {}
    for lag in range(guess - search, guess + search + 1):
        start = onset - WINDOW[0] + lag
        if start < 0 or start + len(piece) > len(heard):
            continue
        stretch = heard[start:start + len(piece)]
        norm = np.sqrt(np.dot(piece, piece) * np.dot(stretch, stretch))
        scores[lag] = np.dot(piece, stretch) / norm if norm > 0 else 0.0
        if scores[lag] > best:
            best, best_lag = scores[lag], lag
    if best_lag - 1 in scores and best_lag + 1 in scores:
        a, b, c = scores[best_lag - 1], scores[best_lag], scores[best_lag + 1]
        denominator = a - 2 * b + c
        if denominator != 0:
            return best_lag + 0.5 * (a - c) / denominator
    return float(best_lag)


def first_lag(reference, heard):
    """The coarse lag: where sound first appears in each (both start in digital silence)."""
    def first_sound(signal):
        return int(np.argmax(np.abs(signal) > 1e-4))
    return first_sound(heard) - first_sound(reference)


def dropouts(heard, start, end):
    """Runs of at least 32 exactly silent frames where notes were sounding."""
    silent = np.abs(heard[start:end]) == 0.0
    runs, length = 0, 0
    for quiet in silent:
        length = length + 1 if quiet else 0
        if length == 32:
            runs += 1
    return runs


def main():
    reference = np.fromfile(sys.argv[1], dtype=np.float32)
    phrases = [[int(x) for x in line.split()] for line in open(sys.argv[2]) if line.strip()]
    heard = np.fromfile(sys.argv[3], dtype=np.float32)[0::2]
    lag = first_lag(reference, heard)
    for length, *onsets in phrases:
        lags = []
        for k, onset in enumerate(onsets):
            # A phrase starts after a pause of unknown length; within it a note is
            # off its predecessor by a block and the sleep's error at most.
            search = int(0.030 * RATE) if k == 0 else int(0.003 * RATE)
            lags.append(match(reference, heard, onset, int(round(lag)), search))
            lag = lags[-1]
        # The reference placed each note on the 64-frame block boundary nearest
        # to its exact frame; the heard place is that boundary plus the lag.
        placed = [64 * round(onset / 64) + lag for onset, lag in zip(onsets, lags)]
        errors = np.abs(np.diff(placed) - length * RATE / 1000.0) / RATE * 1000.0
        gaps = dropouts(heard, int(onsets[0] + lags[0]), int(onsets[-1] + lags[-1] + length * RATE / 1000))
        print(f"| heard timing, {length} ms notes (16 onsets) | spacing error median "
              f"{np.median(errors):.2f} ms, max {errors.max():.2f} ms; dropouts {gaps} |")


if __name__ == "__main__":
    main()
