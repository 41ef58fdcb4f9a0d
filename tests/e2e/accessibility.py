# What a screen reader finds in the real program over AT-SPI: the picture
# buttons' French names and descriptions, the answer buttons' captions, the
# score labels' texts; then a question asked, given up and the program left
# through the buttons' accessible actions alone.
# usage: accessibility.py PROGRAM (display, session bus and HOME set up by
# test_accessibility.sh)
import os
import subprocess
import sys

import desktop
from desktop import showing, text, wait_until

PICTURE_BUTTONS = ["Nouvelle question", "Abandonner", "Réécouter", "Quitter"]
ANSWER_CAPTIONS = [
    "Gamme Majeure habituelle", "Gamme mineure harmonique",
    "Gamme mineure mélodique ascendant", "Gamme mineure mélodique descendant",
    "Gamme par tons", "Gamme pentatonique chinoise", "Mode de SOL", "Mode de FA",
    "Mode de RE", "Mode de MI", "Gamme Majeure harmonique", "Mode de Bartok",
    "Mode 2 de Messiaen", "Mode 3 de Messiaen", "Mode 4 de Messiaen", "Mode 5 de Messiaen",
]
START_LABELS = ["Justes : 0", "Fausses : 0", "Abandons : 0", "Questions: 0",
                "Réflexion moy.: ", "Note  :", "Lent", "   Reconnaissance auditive de gammes  "]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def press(button):
    """Runs the button's first accessible action, as a screen reader does."""
    action = button.queryAction()
    check(action.nActions > 0, "%r offers no action" % button.name)
    check(action.doAction(0), "%r refused its action" % button.name)


def check_names(tree):
    buttons = tree.controls("push button")
    for name in PICTURE_BUTTONS:
        matches = [b for b in buttons if b.name == name]
        check(len(matches) == 1, "%d buttons named %r" % (len(matches), name))
        description = matches[0].description
        check(description and description != name, "%r has no description of its own" % name)
        print("%s: %s" % (name, description))
    captions = sorted(b.name for b in buttons if b.name.startswith(("Gamme", "Mode")))
    check(captions == sorted(ANSWER_CAPTIONS), "answer buttons named %s" % captions)
    shown = [text(label) for label in tree.controls("label") if showing(label)]
    for expected in START_LABELS:
        check(expected in shown, "no shown label %r among %s" % (expected, shown))


def drive_by_actions(tree, process):
    ask = tree.control("push button", "Nouvelle question")
    give_up = tree.control("push button", "Abandonner")
    replay = tree.control("push button", "Réécouter")
    press(ask)
    wait_until(lambda: showing(give_up), 20, "the question to open")
    check(showing(replay) and not showing(ask), "replay or question button wrong once asked")
    check(text(tree.label_starting("Questions: ")) == "Questions: 1", "question not counted")
    press(give_up)
    wait_until(lambda: text(tree.label_starting("Abandons : ")) == "Abandons : 1", 5,
               "'Abandons : 1'")
    name = wait_until(lambda: text(tree.label_at(116, 288)), 5, "the scale's name")
    check(name in ANSWER_CAPTIONS[:4], "the revealed name %r is no level-one scale" % name)
    check(showing(ask) and not showing(give_up), "buttons wrong after the give-up")
    press(tree.control("push button", "Quitter"))
    check(desktop.exit_status(process, 10) == 0, "the program failed at exit")
    path = os.path.join(os.environ["HOME"], "Varendal", "Résultats.txt")
    lines = open(path, "rb").read().split(b"\r\n")
    check(len(lines) == 3 and b"Abandons: 1" in lines[1], "results file %r" % lines)


def main():
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL)
    try:
        desktop.Screen().main_window()
        tree = desktop.Accessibility(process.pid)
        check_names(tree)
        drive_by_actions(tree, process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("accessibility test passed")


if __name__ == "__main__":
    main()
