#!/usr/bin/env bash
# The results file as a new user makes it: ask a question, answer it, press
# the exit button; ~/Varendal/Résultats.txt then holds the header and one
# series line, in Windows-1252 with CR LF ends, in the French formats.
. "$(dirname "$0")/lib.sh"
program=$1

e2e_start_display
e2e_start_sound
e2e_use_temporary_home
export LANG=fr_FR.UTF-8 LC_ALL=
e2e_start_program "$program"
window=$(e2e_wait_window)
eval "$(xdotool getwindowgeometry --shell "$window")"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# The question button; the scale takes 6.4 s to play. Then the four answer
# buttons in turn: one is right, and clicks after it change nothing. Clicks
# made while a signal plays wait their turn.
click 324 336
sleep 8
for place in "70 66" "70 94" "300 66" "300 94"; do
  click $place
  sleep 1.5
done
click 620 20
e2e_wait_program_exit

file="$HOME/Varendal/Résultats.txt"
[ -f "$file" ] || e2e_fail "no results file"
lines=$(tr -cd '\n' <"$file" | wc -c)
[ "$lines" = 2 ] || e2e_fail "the file holds $lines lines"
[ "$(tr -cd '\r' <"$file" | wc -c)" = 2 ] || e2e_fail "not every line ends with CR LF"
head -c 20 "$file" | od -An -tx1 | tr -d ' \n' | grep -q '^52e9' || e2e_fail "the header's é is not the byte E9"
text=$(iconv -f WINDOWS-1252 -t UTF-8 "$file" | tr -d '\r')
header=$(echo "$text" | sed -n 1p)
line=$(echo "$text" | sed -n 2p)
[ "$header" = "Résultat des tests" ] || e2e_fail "header: $header"
pattern='^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} Reconnaissance auditive de Gammes , 16 gammes, Questions: 1, Justes: 1, Fausses: [0-3], Abandons: 0, Rapidité: [0-9]+(,[0-9]*)? sec\., Note: [0-9]+(,[0-9]*)?$'
echo "$line" | grep -Eq "$pattern" || e2e_fail "series line: $line"
echo "results line: $line"
tail -c +21 "$file" | od -c | sed -n '1,12p'
echo "results log test passed"
