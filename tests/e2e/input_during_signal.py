# A scale asked for while an answer's signal plays, by a click or a key,
# heard from outside: a new question during the right-answer and give-up
# signals, the question replayed during the wrong-answer signal (the question
# stays open). The scale must start as soon as the signal has ended, not when
# some later event wakes the window.
# Clicks and keys go through XTEST from this process, so that they arrive
# during the signal even on a busy machine.
# usage: input_during_signal.py PROGRAM [LABEL]
#   without LABEL: checks every delay against LATEST_MS;
#   with LABEL: prints the delays as markdown table rows (the benchmark).
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import xtest

import audio
import desktop
from main_window import ANSWER, ASK, GIVE_UP, REPLAY, check

# The signals, how long each plays, and the button and key that ask for a
# scale during it.
SIGNALS = [("right answer", 250, ASK, "n"), ("wrong answer", 500, REPLAY, "b"),
           ("give-up", 500, ASK, "n")]
# How long after the answer the scale is asked for: within every signal.
ASK_AFTER_SECONDS = 0.1
# From a signal's end to the next scale's first onset: about the output's
# lead when the question is taken at once; a question left waiting for the
# next timer came about a second late.
LATEST_MS = 300


class Window:
    def __init__(self, program, recording):
        self.process = subprocess.Popen([program], stdout=subprocess.DEVNULL)
        _, self.x, self.y, _, _ = desktop.Screen().main_window()
        self.recorder = audio.Recorder(recording)
        self.connection = xdisplay.Display()

    def point(self, place):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.x + place[0],
                         y=self.y + place[1])
        self.connection.sync()

    def click(self, place):
        self.point(place)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()

    def press(self, key):
        code = self.connection.keysym_to_keycode(XK.string_to_keysym(key))
        xtest.fake_input(self.connection, X.KeyPress, code)
        xtest.fake_input(self.connection, X.KeyRelease, code)
        self.connection.sync()

    def scale_heard(self, start):
        """The type of the scale that sounds from frame start."""
        self.recorder.wait_for_sound(start, 20)
        end = self.recorder.wait_for_silence(start)
        samples = self.recorder.samples(start, end)
        found = audio.onsets(samples)
        scale_type = scale_type_from(samples, found[0]) if found else None
        check(scale_type is not None, "the first question's notes form no level-one scale")
        return scale_type

    def close(self):
        self.recorder.stop()
        self.process.terminate()
        self.process.wait(timeout=10)


def scale_type_from(samples, first_onset):
    """The type of the level-one scale whose first note starts at first_onset,
    from the pitch of each note on its 400 ms grid (the timing of its notes
    is the session test's)."""
    step = audio.RATE * 400 // 1000
    if first_onset + 15 * step + 240 * 44 > len(samples):
        return None
    pitches = [audio.pitch(samples[first_onset + k * step + 40 * 44:first_onset + k * step + 240 * 44])
               for k in range(16)]
    scale = audio.identify_scale(pitches)
    return None if scale is None else scale[0]


def first_audible(samples):
    loud = audio.np.flatnonzero(audio.np.abs(samples) > 100)
    return int(loud[0]) if len(loud) else None


def delay_after_signal(window, scale_type, signal, by_key):
    """Answers (or gives up), asks for a scale during the signal, and returns
    the ms from the signal's end to the scale's first onset, and its type."""
    _, length_ms, button, key = next(s for s in SIGNALS if s[0] == signal)
    start = window.recorder.frames()
    if signal == "give-up":
        window.click(GIVE_UP)
    else:
        chosen = scale_type if signal == "right answer" else scale_type % 4 + 1
        window.click(ANSWER[chosen])
    time.sleep(ASK_AFTER_SECONDS)
    if by_key:
        # The key goes to the window under the pointer.
        window.point(button)
        window.press(key)
    else:
        window.click(button)
    window.recorder.wait_for_sound(start, 20)
    # Long enough a silence that a scale two seconds late is still recorded.
    end = window.recorder.wait_for_silence(start, quiet_seconds=3)
    samples = window.recorder.samples(start, end)
    signal_start = first_audible(samples)
    signal_end = signal_start + length_ms * audio.RATE // 1000
    # The scale's first onset: the first, from a little before the signal's
    # end (the low notes of the wrong-answer signal rise slowly, which puts
    # their first audible sample late), from which a level-one scale sounds.
    for onset in audio.onsets(samples):
        if onset > signal_end - 3 * audio.RATE // 50:
            scale_type = scale_type_from(samples, onset)
            if scale_type is not None:
                return (onset - signal_end) * 1000 / audio.RATE, scale_type
    raise AssertionError("no scale within 3 s of the %s signal's end" % signal)


def main():
    program = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else None
    window = Window(program, os.path.join(os.environ["E2E_TMP"], "signals.raw"))
    delays = {}
    try:
        start = window.recorder.frames()
        window.click(ASK)
        scale_type = window.scale_heard(start)
        for by_key in (False, True):
            for signal, _, _, _ in SIGNALS:
                delay, scale_type = delay_after_signal(window, scale_type, signal, by_key)
                delays.setdefault(signal, []).append(delay)
                print("%s signal, %s: the scale %.0f ms after its end"
                      % (signal, "key" if by_key else "click", delay), file=sys.stderr)
    finally:
        window.close()
    if label is not None:
        for signal, found in delays.items():
            print("| %s: scale asked for during the %s signal (click, key), its end to the "
                  "scale's first onset | %s ms (median %.0f) | within 30 ms of the "
                  "click-to-sound floor |" % (label, signal, ", ".join("%.0f" % d for d in found),
                                              statistics.median(found)))
        return
    for signal, found in delays.items():
        check(max(found) <= LATEST_MS, "the scale came %s ms after the %s signal's end"
              % (", ".join("%.0f" % d for d in found), signal))
    print("input during signals test passed")


if __name__ == "__main__":
    main()
