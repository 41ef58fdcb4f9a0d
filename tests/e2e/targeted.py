# A targeted practice heard from outside: the learner takes the question's
# scale for another one of the level, hears the scale they named on the same
# tonic (key C), then the question at half speed (key V: notes 360 ms apart
# at the fast speed), and answers right. The scale named is asked next, and
# the missed one again as the third question after the error. The history
# holds the answers, their replays, and the series marked as targeted.
# usage: targeted.py PROGRAM (display, sound server, session bus, HOME and
# settings file set up by test_targeted.sh)
import os
import sqlite3
import sys

import audio
import desktop
from desktop import showing, text, wait_until
from learner import SCALES, Learner, heard_notes, heard_scale
from main_window import check


def main(program):
    learner = Learner(program, "--entrainement")
    try:
        speed = text(learner.tree.label_starting("Rapide"))
        check(speed == "Rapide, ciblé", "the speed label says %r" % speed)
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
        # From the first note to the last, the scale's notes at 360 ms.
        notes = heard_notes(slow)
        span = (notes[-1][0] - notes[0][0]) * 1000 / audio.RATE
        expected = (2 * len(SCALES[asked]) - 1) * 360
        check(abs(span - expected) <= 30, "half-speed notes over %.0f ms, not %d" % (span, expected))

        learner.answer(asked)
        check(not showing(contrast), "'Écouter ma réponse' still shown after the right answer")
        following = []
        for _ in range(3):
            scale_type, _ = learner.ask()
            following.append(scale_type)
            learner.answer(scale_type)
        check(following[0] == named and following[2] == asked,
              "after %d taken for %d, the next questions asked %s" % (asked, named, following))
        print("questions after the error: %s" % following)
        print("asked %d on %d, named %d; half speed over %.0f ms" % (asked, tonic, named, span))
        learner.exit()
    finally:
        learner.close()
    store = sqlite3.connect(os.path.join(os.environ["HOME"],
                                         ".local/share/fr.varendal.gammes/historique.sqlite"))
    rows = store.execute("SELECT asked, answered, first_answer, replays FROM answer"
                         " ORDER BY id").fetchall()
    check(rows[:2] == [(asked, named, 1, 0), (asked, asked, 0, 2)], "history holds %s" % rows)
    check(len(rows) == 5, "history holds %d answers, not 5" % len(rows))
    targeted = store.execute("SELECT targeted FROM series").fetchall()
    check(targeted == [(1,)], "the series recorded as targeted: %s" % targeted)
    print("targeted: ok")


if __name__ == "__main__":
    main(sys.argv[1])
