#!/usr/bin/env bash
# A targeted practice in the real program, started from the command line by a
# learner whose settings open the second level: a wrong answer, the scale
# named heard on the question's tonic (key C), the question at half speed
# (key V), then the right answer; the scale named asked next and the missed
# one as the third question after; what the history recorded.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
mkdir -p "$HOME/.config/fr.varendal.gammes"
printf '[Progression]\nniveaux=2\nrapide=true\ntimbre=true\n[Choix]\nvitesse=rapide\n' \
  >"$HOME/.config/fr.varendal.gammes/gammes.conf"
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/targeted.py" "$1"
