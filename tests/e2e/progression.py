# A learner's progression seen from outside: the history holds five right
# answers to each scale of the first level; the learner answers the next
# questions by ear from the keyboard until the first level is mastered. The
# message, the opened answer buttons (accessibility bus), the settings menu
# (its pixels) and the settings file are checked; then the learner chooses
# the second level and the fast speed and answers until a whole-tone or
# pentatonic scale has been asked and answered right.
# usage: progression.py PROGRAM (display, sound server, session bus and HOME
# set up by test_progression.sh)
import os
import re
import sqlite3
import sys

import desktop
from desktop import showing, text, wait_until
from learner import Learner
from main_window import check

OPENED = ("Bravo ! Le niveau « + gamme par tons et pentatoniques » est ouvert, ainsi que "
          "« Rapide » et « Choix du timbre » : voir Paramètres.")
LEVEL_TWO_NAMES = ("Gamme par tons", "Gamme pentatonique chinoise")


def history_path():
    return os.path.join(os.environ["HOME"], ".local/share/fr.varendal.gammes/historique.sqlite")


def seed_history():
    """A store of the first schema holding five right first answers to each
    scale of the first level: one more round masters it."""
    fixture = open(os.path.join(os.path.dirname(__file__), "fixtures/historique.sql")).read()
    schema = "\n".join(statement + ";" for statement in fixture.split(";")
                       if statement.strip().startswith("CREATE"))
    os.makedirs(os.path.dirname(history_path()), exist_ok=True)
    store = sqlite3.connect(history_path())
    store.executescript(schema)
    store.execute("INSERT INTO series VALUES (1, 1797526800000, 1797527400000, 1, 1)")
    for k in range(20):
        asked = k % 4 + 1
        store.execute("INSERT INTO answer (series_id, answered_utc_ms, local_date, level, asked,"
                      " tonic, answered, first_answer, think_seconds, replays)"
                      " VALUES (1, ?, 20261217, 1, ?, 60, ?, 1, 3.0, 0)",
                      (1797526800000 + 1000 * k, asked, asked))
    store.execute("PRAGMA user_version = 1")
    store.commit()
    store.close()


def main(program):
    seed_history()
    learner = Learner(program)
    try:
        # A learner with no settings file finds the first level's window.
        tones = learner.button("Gamme par tons")
        check(not desktop.enabled(tones), "'Gamme par tons' can be pressed before mastery")
        check(learner.menu_item_dark_pixels(2, 11) == 0, "level 2's command open before mastery")
        asked = []
        while not desktop.enabled(tones):
            check(len(asked) < 8, "the first level not mastered after %s" % asked)
            scale_type, tonic = learner.ask()
            asked.append(scale_type)
            check(scale_type <= 4, "a scale of type %d asked at the first level" % scale_type)
            learner.answer(scale_type)
            # The news comes once the signal has been heard out.
            if len(asked) >= 4:
                wait_until(lambda: any(label.name.startswith("Bravo") for label in
                                       map(desktop.fresh, learner.tree.controls("label"))),
                           10, "the message of what opened")
        print("mastered after questions %s" % asked)
        news = learner.tree.label_starting("Bravo")
        check(text(news) == OPENED, "the window shows %r" % text(news))
        for name in LEVEL_TWO_NAMES:
            check(desktop.enabled(learner.button(name)), "%r still greyed" % name)
        check(not desktop.enabled(learner.button("Mode de SOL")), "'Mode de SOL' opened too")
        # The settings menu: the second level's command, "Rapide" and the
        # choice of timbre now have black text; the third level's is grey.
        items = 12  # with "Entraînement ciblé" at the end
        for item, name in [(2, "level 2"), (8, "Rapide"), (11, "Choix du timbre")]:
            check(learner.menu_item_dark_pixels(item, items) > 20, "%s still greyed" % name)
        check(learner.menu_item_dark_pixels(3, items) == 0, "level 3 open")
        settings = open(os.path.join(os.environ["HOME"], ".config/fr.varendal.gammes/gammes.conf"),
                        "rb").read()
        check(re.search(rb"niveaux=2\r?\n", settings), "settings file: %r" % settings)

        learner.choose_menu_item(2, items)
        learner.right = 0  # a new series
        wait_until(lambda: not showing(learner.button("Mode de SOL")), 5, "level 2's buttons")
        learner.choose_menu_item(8, items)
        level_two = []
        while not level_two or level_two[-1] < 5:
            check(len(level_two) < 7, "no level-2 scale in %s" % level_two)
            scale_type, tonic = learner.ask()
            level_two.append(scale_type)
            learner.answer(scale_type)
        print("level 2 asked %s" % level_two)
        learner.exit()
    finally:
        learner.close()
    rows = sqlite3.connect(history_path()).execute(
        "SELECT level, asked, answered FROM answer ORDER BY id DESC LIMIT 1").fetchall()
    check(rows == [(2, level_two[-1], level_two[-1])], "last answer recorded as %s" % rows)
    print("progression: ok")


if __name__ == "__main__":
    main(sys.argv[1])
