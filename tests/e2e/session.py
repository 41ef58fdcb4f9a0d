# A learner's whole session with the real program, seen and heard from
# outside: a right answer, a give-up, a score reset from the settings menu, an
# unanswered question and the exit; then the results file, byte by byte.
# usage: session.py PROGRAM (display, sound server, session bus and HOME set up
# by test_session.sh)
import datetime
import os
import re
import subprocess
import sys

import audio
import desktop
from desktop import click, showing, text, wait_until
from main_window import ANSWER, ASK, EXIT, GIVE_UP, SCALE_NAMES, SETTINGS, check

LILAC = (0xF7, 0xE1, 0xFF)


class Session:
    def __init__(self, program):
        self.process = subprocess.Popen([program], stdout=subprocess.DEVNULL)
        self.screen = desktop.Screen()
        self.window, self.x, self.y, width, height = self.screen.main_window()
        check((width, height) == (640, 480), "window is %dx%d" % (width, height))
        check((self.x, self.y) == (192, 144), "window at %d,%d, not centred" % (self.x, self.y))
        self.tree = desktop.Accessibility(self.process.pid)
        self.recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw"))
        self.ask_button = self.tree.control("push button", "Nouvelle question")
        self.give_up_button = self.tree.control("push button", "Abandonner")

    def click(self, place):
        click(self.x + place[0], self.y + place[1])

    def label(self, prefix):
        return text(self.tree.label_starting(prefix))

    def heard_since(self, start, what, timeout=20):
        """The samples from `start` up to the silence after the sound heard
        since then."""
        self.recorder.wait_for_sound(start, timeout)
        end = self.recorder.wait_for_silence(start)
        samples = self.recorder.samples(start, end)
        check(len(samples) > 0, "nothing recorded for %s" % what)
        return samples

    def ask(self):
        """Asks a question and returns the (scale type, tonic) heard."""
        start = self.recorder.frames()
        self.click(ASK)
        wait_until(lambda: showing(self.give_up_button), 30, "the question to open")
        samples = self.heard_since(start, "the scale")
        scale, gaps = audio.heard_question(samples, 20)
        check(55 <= scale[1] <= 78, "tonic %d outside 55..78" % scale[1])
        print("heard %s from note %d, onsets %.0f..%.0f ms apart"
              % (SCALE_NAMES[scale[0]], scale[1], min(gaps), max(gaps)))
        return scale

    def answer_right(self, scale_type):
        start = self.recorder.frames()
        self.click(ANSWER[scale_type])
        wait_until(lambda: self.label("Justes : ") == "Justes : 1", 10, "the score 'Justes : 1'")
        samples = self.heard_since(start, "the right-answer signal")
        # Onsets 50 ms apart land 45..55 ms apart on the 5 ms hop: a merge gap
        # of 50 ms would swallow one of them now and then.
        found = audio.onsets(samples, min_gap_ms=30)
        gaps = ["%.0f" % ((b - a) * 1000 / audio.RATE) for a, b in zip(found, found[1:])]
        check(len(found) == 5, "right-answer signal: %d onsets, %s ms apart" % (len(found), gaps))
        notes = [audio.pitch(samples[onset + 8 * 44:onset + 43 * 44]) for onset in found]
        check(notes == [86, 87, 88, 89, 90],
              "right-answer signal heard as %s, onsets %s ms apart" % (notes, gaps))

    def give_up(self, scale_type):
        start = self.recorder.frames()
        self.click(GIVE_UP)
        name_label = self.tree.label_at(116, 288)
        wait_until(lambda: text(name_label) == SCALE_NAMES[scale_type], 10,
                   "the name %r after the give-up" % SCALE_NAMES[scale_type])
        samples = self.heard_since(start, "the give-up burst")
        first = audio.first_sound(samples)
        # Ten notes of 50 ms from the two octaves above 72: each window's
        # loudest partial lies above 500 Hz (note 72 is 523 Hz).
        for k in range(10):
            window = samples[first + (k * 50 + 5) * 44:first + (k * 50 + 45) * 44]
            frequency = audio.strongest_frequency(window)
            check(frequency > 500, "give-up note %d sounds at %.0f Hz" % (k + 1, frequency))
        loud = audio.first_sound(samples[first + 700 * 44:])
        check(loud is None, "the give-up burst goes on beyond 700 ms")

    def reset_score_from_menu(self):
        self.click(SETTINGS)
        menu = wait_until(self.screen.popups, 5, "the settings menu")[0]
        check(menu[:2] == (self.x + 323, self.y + 266),
              "menu at %d,%d, not at window + (323, 266)" % (menu[0] - self.x, menu[1] - self.y))
        # "Barème à zéro" is the tenth of eleven items of equal height.
        x, y, width, height = menu
        click(x + width // 2, y + height * 19 // 22)
        wait_until(lambda: not self.screen.popups(), 5, "the menu to close")
        wait_until(lambda: self.label("Questions: ") == "Questions: 0", 5, "the panel's reset")
        for prefix, expected in [("Justes : ", "Justes : 0"), ("Fausses : ", "Fausses : 0"),
                                 ("Abandons : ", "Abandons : 0"),
                                 ("Réflexion moy.: ", "Réflexion moy.: "), ("Note", "Note  :")]:
            check(self.label(prefix) == expected, "after the reset: %r" % self.label(prefix))
        check(not showing(self.give_up_button), "give-up button shown after the reset")
        check(showing(self.ask_button), "question button hidden after the reset")

    def ask_and_exit(self):
        self.click(ASK)
        wait_until(lambda: showing(self.give_up_button), 20, "the last question to open")
        self.click(EXIT)
        code = desktop.exit_status(self.process, 10)
        check(code == 0, "the program exited with status %d" % code)

    def close(self):
        self.recorder.stop()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def check_start_screen(session):
    background = session.screen.pixels(session.x + 600, session.y + 200, 1, 1)[0][0]
    check(tuple(background) == LILAC, "background is #%02X%02X%02X" % tuple(background))
    answers = [c for c in session.tree.controls("push button") if c.name.startswith(("Gamme", "Mode"))]
    check(len(answers) == 16, "%d answer buttons, not 16" % len(answers))
    enabled = sorted(c.name for c in answers if desktop.enabled(c))
    check(enabled == sorted(SCALE_NAMES.values()), "enabled answer buttons: %s" % enabled)
    check(all(showing(c) for c in answers), "an answer button is hidden at start-up")


def series_line_pattern(questions, right, given_up, last_field):
    return (rb"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d) Reconnaissance auditive de Gammes , 16 gammes,"
            rb" Questions: %d, Justes: %d, Fausses: 0, Abandons: %d, Rapidit\xe9: (\d+(?:,\d+)?)"
            rb" sec\., " % (questions, right, given_up) + last_field)


def check_results_file(expected_lines):
    path = os.path.join(os.environ["HOME"], "Varendal", "Résultats.txt")
    data = open(path, "rb").read()
    check(data.endswith(b"\r\n"), "the file does not end with CR LF")
    lines = data[:-2].split(b"\r\n")
    check(b"\n" not in data.replace(b"\r\n", b"") and b"\r" not in data.replace(b"\r\n", b""),
          "a line end other than CR LF")
    check(len(lines) == len(expected_lines) + 1, "the file holds %d lines: %r" % (len(lines), data))
    check(lines[0] == b"R\xe9sultat des tests", "header %r" % lines[0])
    now = datetime.datetime.now()
    for line, pattern in zip(lines[1:], expected_lines):
        match = re.fullmatch(pattern, line)
        check(match is not None, "series line %r" % line)
        stamp = datetime.datetime.strptime(match.group(1).decode(), "%d/%m/%Y %H:%M:%S")
        check(abs((now - stamp).total_seconds()) < 300, "date and time %r" % match.group(1))
        check(float(match.group(2).replace(b",", b".")) < 30, "think time %r" % match.group(2))
    return lines


def main():
    session = Session(sys.argv[1])
    try:
        check_start_screen(session)
        scale_type, _ = session.ask()
        session.answer_right(scale_type)
        scale_type, _ = session.ask()
        session.give_up(scale_type)
        session.reset_score_from_menu()
        first = series_line_pattern(2, 1, 1, rb"Note: 10")
        check_results_file([first])
        session.ask_and_exit()
        lines = check_results_file([first, series_line_pattern(1, 0, 0, rb"Pas de notation")])
        for line in lines:
            print(line.decode("cp1252"))
    finally:
        session.close()
    print("session test passed")


if __name__ == "__main__":
    main()
