# A session played with keys alone while Orca runs, as a blind learner plays
# it: ask (N), a wrong answer, the right one, ask again, give up (X). What
# Orca would speak is read from its debug log; the sound from the sink. The
# program's announcements must come in order with their texts, and nothing
# it makes Orca say may start while a scale or a signal is still heard.
# usage: screen_reader.py PROGRAM ORCA_LOG (display, sound server, session
# and accessibility buses, Orca and HOME set up by test_screen_reader.sh)
import datetime
import os
import re
import subprocess
import sys
import threading
import time

import numpy as np

import audio
import desktop
from main_window import SCALE_NAMES, check

KEYS = {1: "e", 2: "r", 3: "t", 4: "y"}
# Sound quieter than this (RMS over 10 ms, of full scale) is no longer heard
# over a voice: -60 dBFS.
HEARD_LEVEL = 32768 * 10 ** (-60 / 20)
# "HH:MM:SS.micro - SPEECH OUTPUT: 'text'" and, from Orca 43, a dict of voice settings.
SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")


class ArrivalClock:
    """Notes when each recorded frame reached the recorder, so that a frame
    can be told the wall time it was heard by."""

    def __init__(self, recorder):
        self.recorder = recorder
        self.marks = []
        self.running = True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while self.running:
            self.marks.append((self.recorder.frames(), seconds_of_day(datetime.datetime.now())))
            time.sleep(0.005)

    def heard_at(self, frame):
        for frames, when in self.marks:
            if frames >= frame:
                return when
        return float("inf")


def seconds_of_day(moment):
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def utterances(log_path):
    """(seconds of the day, text) of every utterance in Orca's debug log."""
    found = []
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = SPEECH.match(line)
            if match:
                hours, minutes, seconds, text, _ = match.groups()
                found.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))
    return found


def sounds(samples):
    """(first, last) frames of each stretch of heard sound, gaps under 50 ms joined."""
    block = audio.RATE // 100
    usable = len(samples) // block * block
    rms = np.sqrt(np.mean(samples[:usable].reshape(-1, block) ** 2, axis=1))
    loud = np.flatnonzero(rms >= HEARD_LEVEL)
    stretches = []
    for index in loud:
        if stretches and index - stretches[-1][1] <= 5:
            stretches[-1][1] = index
        else:
            stretches.append([index, index])
    return [(first * block, (last + 1) * block) for first, last in stretches]


def main(program, log_path):
    recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw"))
    arrivals = ArrivalClock(recorder)
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL)
    screen = desktop.Screen()
    window = screen.main_window()[0].id
    # The window gets the focus once its controls are on the accessibility
    # bus, so that Orca sees it become active.
    desktop.Accessibility(process.pid).control("push button", "Nouvelle question")
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)

    def said_since(count, pattern, what, timeout=20):
        def find():
            for _, text in utterances(log_path)[count:]:
                if re.search(pattern, text):
                    return text
            return None
        return desktop.wait_until(find, timeout, what)

    def press(key):
        # As a learner does, after hearing what was said.
        time.sleep(0.5)
        before = len(utterances(log_path))
        subprocess.run(["xdotool", "key", key], check=True)
        return before

    said_since(0, r"Nouvelle question", "Orca to speak the focused question button")
    start_frame = recorder.frames()
    start = seconds_of_day(datetime.datetime.now())

    count = press("n")
    said_since(count, r"^notification Question prête : à vous de répondre\.$", "the question")
    asked, _ = audio.heard_question(recorder.samples(start_frame), 20)
    wrong = 1 if asked[0] != 1 else 2
    count = press(KEYS[wrong])
    said_since(count, r"^notification Faux : la question reste ouverte\.$", "the wrong answer")
    count = press(KEYS[asked[0]])
    said_since(count, r"^notification Juste : %s\. Note : 10 sur 20\.$" % SCALE_NAMES[asked[0]],
               "the right answer")
    count = press("n")
    said_since(count, r"^notification Question prête", "the second question")
    count = press("x")
    given_up = said_since(count, r"^notification Abandon : ", "the give-up")
    time.sleep(1)
    arrivals.running = False
    process.terminate()
    process.wait(timeout=20)

    # Orca's echo of each key is its own, not the program's.
    spoken = [(when, text) for when, text in utterances(log_path)
              if when >= start and not re.fullmatch(r". ", text)]
    announcements = [text for _, text in spoken if text.startswith("notification ")]
    check(len(announcements) == 5, "announcements: %s" % announcements)
    check(given_up in announcements[4:], "the give-up came last: %s" % announcements)

    heard = [(arrivals.heard_at(start_frame + first), arrivals.heard_at(start_frame + last))
             for first, last in sounds(recorder.samples(start_frame))]
    # What was heard and said, in seconds from the first key.
    for began, ended in heard:
        print("%7.3f-%7.3f s  sound" % (began - start, ended - start))
    for when, text in spoken:
        print("%7.3f s          %s" % (when - start, text))
    for when, text in spoken:
        for began, ended in heard:
            check(not began <= when < ended,
                  "%r was spoken %.0f ms before the sound heard since %.0f ms ended"
                  % (text, (ended - when) * 1000, (when - began) * 1000))
    print("screen reader test passed")


main(sys.argv[1], sys.argv[2])
