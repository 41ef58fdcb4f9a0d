# Ends of a series that must write exactly one line: exit clicks repeated
# during a scale (queued and handled after it), a desktop close plus an exit
# click, a double-click on exit after the scale; SIGTERM and SIGHUP while the
# scale plays and while the question waits for its answer, which save and end
# with status 0; a termination signal whose save fails, at rest or while the
# failed save's message box waits for the learner, which logs the message and
# ends; an exit whose save fails, answered "Non" then "Oui" through the
# accessibility tree.
# usage: series_end.py PROGRAM (display, sound server and HOME set up by
# test_series_end.sh)
import os
import shutil
import signal
import subprocess
import sys
import time

import desktop
from desktop import click

QUESTION = (324, 336)
EXIT = (620, 20)
SCALE_SECONDS = 6.4
RESULTS_DIR = os.path.join(os.environ["HOME"], "Varendal")
RESULTS = os.path.join(RESULTS_DIR, "Résultats.txt")
LINE_END = (b", Questions: 1, Justes: 0, Fausses: 0, Abandons: 0, Rapidit\xe9: 0 sec.,"
            b" Pas de notation")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def series_lines():
    if not os.path.exists(RESULTS):
        return []
    lines = open(RESULTS, "rb").read().split(b"\r\n")
    check(lines[0] == b"R\xe9sultat des tests" and lines[-1] == b"", "results file %r" % lines)
    return lines[1:-1]


def start():
    """Starts the program and asks a question; returns the process, the
    window and its position, once the scale has begun."""
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    window, x, y, _, _ = desktop.Screen().main_window()
    click(x + QUESTION[0], y + QUESTION[1])
    time.sleep(1)  # well inside the 6.4 s scale
    return process, window, x, y


def finish(process, name):
    try:
        code = desktop.exit_status(process, 20)
    except AssertionError:
        process.kill()
        process.wait()
        raise AssertionError("%s: the program did not end" % name)
    check(code == 0, "%s: the program ended with status %d" % (name, code))
    return process.stderr.read().decode("utf-8", "replace")


def one_line_case(name, act):
    shutil.rmtree(RESULTS_DIR, ignore_errors=True)
    process, window, x, y = start()
    act(process, window, x, y)
    finish(process, name)
    lines = series_lines()
    check(len(lines) == 1 and lines[0].endswith(LINE_END),
          "%s: %d lines written: %r" % (name, len(lines), lines))
    print("%s: 1 line" % name)


def exit_clicks(count):
    def act(process, window, x, y):
        for _ in range(count):
            click(x + EXIT[0], y + EXIT[1])
    return act


def close_and_exit(process, window, x, y):
    screen = desktop.Screen()
    screen.request_close(window)
    click(x + EXIT[0], y + EXIT[1])


def double_click_after_the_scale(process, window, x, y):
    time.sleep(SCALE_SECONDS)
    subprocess.run(["xdotool", "mousemove", str(x + EXIT[0]), str(y + EXIT[1]),
                    "click", "--repeat", "2", "--delay", "0", "1"], check=True)


def signal_during_the_scale(number):
    def act(process, window, x, y):
        process.send_signal(number)
        time.sleep(0.5)
        check(process.poll() is None, "the program ended in the middle of the scale")
    return act


def signal_at_rest(number):
    def act(process, window, x, y):
        time.sleep(SCALE_SECONDS)
        process.send_signal(number)
    return act


def viewable_window_count():
    return len(desktop.Screen().viewable_windows())


def signal_with_a_failing_save(name, while_the_message_is_up):
    shutil.rmtree(RESULTS_DIR, ignore_errors=True)
    open(RESULTS_DIR, "w").close()  # a file where the directory belongs
    process, _, x, y = start()
    time.sleep(SCALE_SECONDS)
    if while_the_message_is_up:
        windows = viewable_window_count()
        click(x + EXIT[0], y + EXIT[1])
        desktop.wait_until(lambda: viewable_window_count() > windows, 10, "the message box")
    process.send_signal(signal.SIGTERM)
    errors = finish(process, name)
    expected = "Ne peut créer le fichier %s" % RESULTS
    check(expected in errors, "%s: the standard error holds %r" % (name, errors))
    os.remove(RESULTS_DIR)
    print("%s: ended, message logged" % name)


def answer_box(tree, text, button):
    """Waits for the box that says text and presses one of its buttons."""
    def find():
        try:
            return find_button()
        except Exception:  # an object of the tree went away meanwhile: look again
            return None

    def find_button():
        for dialog in tree.dialogs():
            texts = []

            def collect(node):
                for child in node:
                    if child is not None:
                        texts.append((child.name, child.getRoleName(), child))
                        collect(child)
            collect(dialog)
            if any(name == text for name, _, _ in texts):
                return next((c for name, role, c in texts
                             if role == "push button" and name == button), None)
        return None
    found = desktop.wait_until(find, 10, "a box saying %r with a button %r" % (text, button))
    check(found.queryAction().doAction(0), "%r refused its action" % button)


def failing_exit_answered():
    """The exit's save fails: the message, then "Quitter sans enregistrer ?".
    "Non" keeps the program; at the next exit, "Oui" ends it."""
    shutil.rmtree(RESULTS_DIR, ignore_errors=True)
    open(RESULTS_DIR, "w").close()  # a file where the directory belongs
    process, _, x, y = start()
    tree = desktop.Accessibility(process.pid)
    time.sleep(SCALE_SECONDS)
    message = "Ne peut créer le fichier %s" % RESULTS
    for answer in ("Non", "Oui"):
        click(x + EXIT[0], y + EXIT[1])
        answer_box(tree, message, "OK")
        answer_box(tree, "Quitter sans enregistrer ?", answer)
        if answer == "Non":
            time.sleep(0.5)
            check(process.poll() is None, "the program ended after \"Non\"")
    finish(process, "failing exit")
    os.remove(RESULTS_DIR)
    print("failing save at the exit: message, question, \"Non\" kept the program, "
          "\"Oui\" ended it")


def main():
    cases = [
        ("two exit clicks during the scale", exit_clicks(2)),
        ("three exit clicks during the scale", exit_clicks(3)),
        ("desktop close and exit click during the scale", close_and_exit),
        ("double-click on exit after the scale", double_click_after_the_scale),
        ("SIGTERM during the scale", signal_during_the_scale(signal.SIGTERM)),
        ("SIGHUP during the scale", signal_during_the_scale(signal.SIGHUP)),
        ("SIGTERM at rest", signal_at_rest(signal.SIGTERM)),
        ("SIGHUP at rest", signal_at_rest(signal.SIGHUP)),
    ]
    for name, act in cases:
        one_line_case(name, act)
    signal_with_a_failing_save("SIGTERM at rest, the save failing", False)
    signal_with_a_failing_save("SIGTERM while the failed save's message is up", True)
    failing_exit_answered()
    print("series end test passed: %d cases, 1 line each; 2 failing saves ended" % len(cases))


if __name__ == "__main__":
    main()
