#!/usr/bin/env bash
# The progress chart: --bilan --png writes a 1200 x 600 image of a fixture
# results file with no display at all, and fails with status 1 and a message
# when the file cannot be read or the image cannot be written; --bilan opens
# its window under a display, where the mouse on a point shows a tooltip; the
# quiz's own window never maps the chart library.
. "$(dirname "$0")/lib.sh"
program=$1
fixture="$(dirname "$0")/fixtures/Résultats.txt"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
e2e_use_temporary_home

# Runs the program with no display; sets status and err.
run_without_display() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  err=$(cat "$E2E_TMP/err")
}

# No results file yet: nothing to read.
run_without_display --bilan --png "$E2E_TMP/none.png"
[ "$status" = 1 ] || e2e_fail "a missing results file gave status $status"
echo "$err" | grep -q "^Ne peut lire le fichier $HOME/Varendal/Résultats.txt$" ||
  e2e_fail "a missing results file said: $err"
[ ! -e "$E2E_TMP/none.png" ] || e2e_fail "an image was written without a results file"

mkdir -p "$HOME/Varendal"
cp "$fixture" "$HOME/Varendal/Résultats.txt"
image="$E2E_TMP/bilan.png"
run_without_display --bilan --png "$image"
[ "$status" = 0 ] || e2e_fail "--bilan --png ended with status $status: $err"
[ "$(identify -format '%m %wx%h' "$image")" = "PNG 1200x600" ] ||
  e2e_fail "the image is $(identify -format '%m %wx%h' "$image")"
# A chart has lines, points in the level colours and text: many colours, and
# dark pixels (text, axes) as well as light ones (background).
colours=$(identify -format '%k' "$image")
[ "$colours" -ge 50 ] || e2e_fail "the image holds only $colours colours"
dark=$(convert "$image" -colorspace Gray -threshold 50% -format '%[fx:1-mean]' info:)
awk -v d="$dark" 'BEGIN { exit !(d > 0.002 && d < 0.5) }' || e2e_fail "dark share of the image: $dark"
# The level-1 blue and the level-2 green of the points are there.
for colour in '#1F77B4' '#2CA02C'; do
  convert "$image" -fill white +opaque "$colour" -fill black -opaque "$colour" \
    -format '%[fx:mean<1]' info: | grep -qx 1 || e2e_fail "no point of colour $colour"
done

run_without_display --bilan --png "$E2E_TMP/no-such-directory/bilan.png"
[ "$status" = 1 ] || e2e_fail "an unwritable image gave status $status"
echo "$err" | grep -q "^Ne peut écrire l'image $E2E_TMP/no-such-directory/bilan.png$" ||
  e2e_fail "an unwritable image said: $err"

run_without_display --png "$image"
[ "$status" = 2 ] || e2e_fail "--png without --bilan gave status $status"

# The per-scale view of the answer history as an image: none without a
# history; from a fixture history, its tables and the confusion matrix, whose
# right answers are green and whose confusions are red.
unset XDG_DATA_HOME
store="$HOME/.local/share/fr.varendal.gammes/historique.sqlite"
run_without_display --bilan --par-gamme --png "$E2E_TMP/none.png"
[ "$status" = 1 ] || e2e_fail "a missing history gave status $status"
echo "$err" | grep -q "$store" || e2e_fail "a missing history said: $err"
mkdir -p "$(dirname "$store")"
/usr/bin/python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(open(sys.argv[2]).read())' \
  "$store" "$(dirname "$0")/fixtures/historique.sql"
per_scale="$E2E_TMP/par-gamme.png"
run_without_display --bilan --par-gamme --png "$per_scale"
[ "$status" = 0 ] || e2e_fail "--bilan --par-gamme --png ended with status $status: $err"
[ "$(identify -format '%m %wx%h' "$per_scale")" = "PNG 1200x600" ] ||
  e2e_fail "the per-scale image is $(identify -format '%m %wx%h' "$per_scale")"
# The largest count, on the diagonal, in full green; confusions in reds.
convert "$per_scale" -fill white +opaque '#2E7D32' -fill black -opaque '#2E7D32' \
  -format '%[fx:mean<1]' info: | grep -qx 1 || e2e_fail "no cell in full green"
reds=$(convert "$per_scale" -fx 'r - g > 0.15 && r - b > 0.15' -format '%[fx:mean]' info:)
awk -v r="$reds" 'BEGIN { exit !(r > 0.0005) }' || e2e_fail "share of red pixels: $reds"

e2e_start_display
"$program" --bilan >"$E2E_TMP/bilan.log" 2>&1 &
bilan_pid=$!
E2E_PIDS+=("$bilan_pid")
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^Bilan — Reconnaissance auditive de gammes$' >/dev/null 2>&1 && break
  sleep 0.05
done
xdotool search --onlyvisible --name '^Bilan — Reconnaissance auditive de gammes$' >/dev/null ||
  e2e_fail "the chart window did not appear: $(cat "$E2E_TMP/bilan.log")"
grep -q libQt6Charts "/proc/$bilan_pid/maps" || e2e_fail "the chart window maps no chart library"
# The mouse on the first series' point (level-1 blue) brings up a tooltip window.
window=$(xdotool search --onlyvisible --name '^Bilan — Reconnaissance auditive de gammes$' | head -n 1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window "$window" "$E2E_TMP/window.png"
convert "$E2E_TMP/window.png" -depth 8 txt:- >"$E2E_TMP/window.txt"
point=$(grep -i '#1F77B4' "$E2E_TMP/window.txt" | head -n 1 | cut -d: -f1)
[ -n "$point" ] || e2e_fail "no level-1 point in the window"
visible_windows() { xdotool search --onlyvisible --class gammes 2>/dev/null | wc -l; }
before=$(visible_windows)
xdotool mousemove $((X + ${point%,*})) $((Y + ${point#*,} + 4))
xdotool mousemove $((X + ${point%,*} + 1)) $((Y + ${point#*,} + 4))
for _ in $(seq 40); do
  [ "$(visible_windows)" -gt "$before" ] && break
  sleep 0.05
done
[ "$(visible_windows)" -gt "$before" ] || e2e_fail "no tooltip over the first series' point"

e2e_start_program "$program"
e2e_wait_window >/dev/null
if grep -q -e libQt6Charts -e gammes_bilan "/proc/$E2E_APP_PID/maps"; then
  e2e_fail "the main window mapped the chart library"
fi
echo "bilan test passed"
