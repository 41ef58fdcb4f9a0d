# The real program without sound: it starts, runs silent and keeps its
# timing, a question lasting 16 x 400 ms within 1 %, timed from the click on
# the question button to the give-up button being shown (read over AT-SPI).
# usage: silent.py EXPECT_MESSAGE(yes|no) RECORD(yes|no) COMMAND...
# (display, session bus and HOME set up by test_silent.sh)
import os
import subprocess
import sys
import time

import audio
import desktop
from desktop import click, showing, wait_until

QUESTION_MS = 16 * 400
NO_DEVICE_MESSAGE = "Aucun instrument MIDI n'a été trouvé"


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def dismiss_no_device_message(screen, process):
    """The message must come before the main window; its OK button closes it."""
    tree = desktop.Accessibility(process.pid)
    dialog = wait_until(lambda: next(iter(tree.dialogs()), None), 20, "the no-device message")
    texts = []

    def collect(node):
        for child in node:
            if child is not None:
                texts.append(child.name)
                collect(child)
    collect(dialog)
    check(NO_DEVICE_MESSAGE in texts, "the message box says %s" % texts)
    check(not any(w[0].get_wm_name() == desktop.TITLE for w in screen.viewable_windows()),
          "the main window is shown before the no-device message is dismissed")
    ok = next(c for c in tree.controls("push button") if c.name == "OK")
    ok.queryAction().doAction(0)


def timed_question(x, y, give_up_button, ask_button):
    """Asks a question and returns the milliseconds until it has opened."""
    click(x + 324, y + 336)
    start = time.monotonic()
    wait_until(lambda: showing(give_up_button), 15, "the question to open", interval=0.002)
    elapsed = (time.monotonic() - start) * 1000
    click(x + 247, y + 336)
    wait_until(lambda: showing(ask_button), 5, "the question button after the give-up")
    # The question button shows before the give-up burst plays; a click made
    # during the burst would wait for it, so let the burst's 500 ms pass.
    time.sleep(1)
    return elapsed


def main():
    expect_message = sys.argv[1] == "yes"
    record = sys.argv[2] == "yes"
    recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw")) if record else None
    process = subprocess.Popen(sys.argv[3:], stdout=subprocess.DEVNULL)
    try:
        screen = desktop.Screen()
        if expect_message:
            dismiss_no_device_message(screen, process)
        _, x, y, _, _ = screen.main_window()
        tree = desktop.Accessibility(process.pid)
        check(not tree.dialogs(), "a message box is shown")
        give_up = tree.control("push button", "Abandonner")
        ask = tree.control("push button", "Nouvelle question")
        # The first question may also pay for a shuffle of the order; both count.
        times = [timed_question(x, y, give_up, ask) for _ in range(2)]
        print("questions took %s ms" % ", ".join("%.1f" % t for t in times))
        for elapsed in times:
            check(abs(elapsed - QUESTION_MS) <= QUESTION_MS / 100,
                  "a question took %.1f ms, not %d ms within 1 %%" % (elapsed, QUESTION_MS))
        if recorder is not None:
            loud = audio.first_sound(recorder.samples())
            check(loud is None, "sound heard %.2f s into the recording" % (
                (loud or 0) / audio.RATE))
        desktop.Accessibility(process.pid)  # still answering after the questions
        click(x + 620, y + 20)
        check(desktop.exit_status(process, 10) == 0, "the program failed at exit")
    finally:
        if recorder is not None:
            recorder.stop()
        if process.poll() is None:
            process.kill()
            process.wait()
    print("silent run passed")


if __name__ == "__main__":
    main()
