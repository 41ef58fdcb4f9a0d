# A learner at the real window, by ear and from the keyboard: the questions
# heard through the recorder, the answers given with the answer keys, the
# settings menu read from its pixels.
import os
import subprocess

import audio
import desktop
from desktop import click, press_key, showing, text, wait_until
from main_window import EXIT, SETTINGS, check

# Every scale as semitones above the tonic going up, as the program plays it.
SCALES = {
    1: [0, 2, 4, 5, 7, 9, 11, 12], 2: [0, 2, 3, 5, 7, 8, 11, 12],
    3: [0, 2, 3, 5, 7, 9, 11, 12], 4: [0, 2, 3, 5, 7, 8, 10, 12],
    5: [0, 2, 4, 6, 8, 10, 12], 6: [0, 2, 4, 7, 9, 12],
    7: [0, 2, 4, 5, 7, 9, 10, 12], 8: [0, 2, 4, 6, 7, 9, 11, 12],
    9: [0, 2, 3, 5, 7, 9, 10, 12], 10: [0, 1, 3, 5, 7, 8, 10, 12],
    11: [0, 2, 4, 5, 7, 8, 11, 12], 12: [0, 2, 4, 6, 7, 9, 10, 12],
    13: [0, 1, 3, 4, 6, 7, 9, 10, 12], 14: [0, 2, 3, 4, 6, 7, 8, 10, 11, 12],
    15: [0, 1, 2, 5, 6, 7, 8, 11, 12], 16: [0, 1, 5, 6, 7, 11, 12],
}
# The answer keys, line by line of the answer buttons: E R for types 1 and 2...
KEYS = dict(zip(range(1, 17), "ertyuiopsdfghjkl"))

def collapsed(pitches):
    """The pitches with repeats in a row merged: a note that breaks up under
    load is heard as two onsets of one pitch."""
    return [p for k, p in enumerate(pitches) if k == 0 or p != pitches[k - 1]]


def heard_notes(samples):
    """(onset frame, pitch) of each note heard, the pitch read from 40 ms
    after its onset up to 240 ms or the next onset, the attack left out."""
    found = audio.onsets(samples)
    ends = [next_onset - 10 * 44 for next_onset in found[1:]] + [len(samples)]
    return [(onset, audio.pitch(samples[onset + 40 * 44:min(onset + 240 * 44, end)]))
            for onset, end in zip(found, ends)]


def heard_scale(samples):
    """(scale type, tonic) of a recorded question: its notes' pitches up and
    down match one scale's (its top note, played twice, counted once)."""
    pitches = collapsed([pitch for _, pitch in heard_notes(samples)])
    for scale_type, steps in SCALES.items():
        up = [pitches[0] + step for step in steps] if pitches else []
        if pitches == up + up[-2::-1]:
            return scale_type, pitches[0]
    raise AssertionError("the notes %s form no scale" % pitches)


class Learner:
    def __init__(self, program, *arguments):
        self.process = subprocess.Popen([program, *arguments], stdout=subprocess.DEVNULL)
        self.screen = desktop.Screen()
        self.window, self.x, self.y, _, _ = self.screen.main_window()
        self.tree = desktop.Accessibility(self.process.pid)
        self.recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw"))
        self.give_up_button = self.tree.control("push button", "Abandonner")
        self.right = 0
        self.wrong = 0

    def button(self, name):
        return self.tree.control("push button", name)

    def ask(self):
        # The last signal's tail is not part of the question.
        self.recorder.wait_for_silence(self.recorder.frames(), quiet_seconds=0.3)
        start = self.recorder.frames()
        press_key("n")
        wait_until(lambda: showing(self.give_up_button), 30, "the question to open")
        self.recorder.wait_for_sound(start, 20)
        samples = self.recorder.samples(start, self.recorder.wait_for_silence(start))
        return heard_scale(samples)

    def answer(self, scale_type):
        press_key(KEYS[scale_type])
        self.right += 1
        wait_until(lambda: text(self.tree.label_starting("Justes : ")) ==
                   "Justes : %d" % self.right, 15, "the right answer counted")

    def answer_wrong(self, scale_type):
        press_key(KEYS[scale_type])
        self.wrong += 1
        wait_until(lambda: text(self.tree.label_starting("Fausses : ")) ==
                   "Fausses : %d" % self.wrong, 15, "the wrong answer counted")

    def heard_after_key(self, key, quiet_seconds=0.6):
        """The samples of the sound that a key starts, up to a silence of
        quiet_seconds (longer than a note's decay inside the sound)."""
        self.recorder.wait_for_silence(self.recorder.frames(), quiet_seconds=0.3)
        start = self.recorder.frames()
        press_key(key)
        self.recorder.wait_for_sound(start, 20)
        return self.recorder.samples(
            start, self.recorder.wait_for_silence(start, quiet_seconds=quiet_seconds, timeout=25))

    def menu_item_dark_pixels(self, item, items):
        """How many near-black pixels the text of the menu's item-th of
        `items` equal items has (a greyed item has none), once the menu is
        drawn (its first item, always open, shows its text)."""
        self.click(SETTINGS)
        x, y, width, height = wait_until(self.screen.popups, 5, "the settings menu")[0]

        def dark_pixels(k):
            row = self.screen.pixels(x + 4, y + height * (k - 1) // items + 2, width - 8,
                                     height // items - 4)
            return int((row.max(axis=2) < 60).sum())
        wait_until(lambda: dark_pixels(1) > 20, 5, "the menu to be drawn")
        count = dark_pixels(item)
        press_key("Escape")
        wait_until(lambda: not self.screen.popups(), 5, "the menu to close")
        return count

    def choose_menu_item(self, item, items):
        self.click(SETTINGS)
        x, y, width, height = wait_until(self.screen.popups, 5, "the settings menu")[0]
        click(x + width // 2, y + height * (2 * item - 1) // (2 * items))
        wait_until(lambda: not self.screen.popups(), 5, "the menu to close")

    def click(self, place):
        click(self.x + place[0], self.y + place[1])

    def exit(self):
        """Ends the program with its exit button, so that the history is written out."""
        self.click(EXIT)
        code = desktop.exit_status(self.process, 15)
        check(code == 0, "the program exited with status %d" % code)

    def close(self):
        self.recorder.stop()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
