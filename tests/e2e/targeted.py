# A targeted practice heard from outside: the learner takes the question's
# scale for another one of the level, hears the scale they named on the same
# tonic (key C), then the question at half speed (key V: notes 800 ms
# apart), and answers right. The history holds the answers, their replays,
# and the series marked as targeted.
# usage: targeted.py PROGRAM (display, sound server, session bus, HOME and
# settings file set up by test_targeted.sh)
import os
import sqlite3
import sys

import audio
import desktop
from desktop import showing, text, wait_until
from learner import SCALES, Learner, heard_scale
from main_window import check


def main(program):
    learner = Learner(program, "--entrainement")
    try:
        check(text(learner.tree.label_starting("Lent")) == "Lent, ciblé",
              "the speed label says %r" % text(learner.tree.label_starting("Lent")))
        asked, tonic = learner.ask()
        check(asked <= 6, "a scale of type %d asked in a level-2 practice" % asked)
        named = 5 if asked != 5 else 6
        learner.answer_wrong(named)
        contrast = learner.tree.control("push button", "Écouter ma réponse")
        check(showing(contrast), "no 'Écouter ma réponse' after the wrong answer")

        heard = heard_scale(learner.heard_after_key("c"))
        check(heard == (named, tonic), "key C played %s, not scale %d on %d" % (heard, named, tonic))

        slow = learner.heard_after_key("v", quiet_seconds=1.2)
        check(heard_scale(slow) == (asked, tonic), "key V did not replay the question")
        found = audio.onsets(slow)
        gaps = [(b - a) * 1000 / audio.RATE for a, b in zip(found, found[1:])]
        check(all(abs(gap - 800) <= 20 for gap in gaps), "half-speed notes %s ms apart" % gaps)

        learner.answer(asked)
        check(not showing(contrast), "'Écouter ma réponse' still shown after the right answer")
        print("asked %d on %d, named %d; half speed %.0f..%.0f ms apart"
              % (asked, tonic, named, min(gaps), max(gaps)))
        learner.exit()
    finally:
        learner.close()
    store = sqlite3.connect(os.path.join(os.environ["HOME"],
                                         ".local/share/fr.varendal.gammes/historique.sqlite"))
    rows = store.execute("SELECT asked, answered, first_answer, replays FROM answer"
                         " ORDER BY id").fetchall()
    check(rows == [(asked, named, 1, 0), (asked, asked, 0, 2)], "history holds %s" % rows)
    targeted = store.execute("SELECT targeted FROM series").fetchall()
    check(targeted == [(1,)], "the series recorded as targeted: %s" % targeted)
    print("targeted: ok")


if __name__ == "__main__":
    main(sys.argv[1])
