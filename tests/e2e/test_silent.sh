#!/usr/bin/env bash
# The program without sound keeps its timing: with no sound server, with no
# soundfont installed (the no-device message comes first), and with a
# soundfont that holds nothing. The soundfont is hidden in a private mount
# namespace, so the machine's files are never touched.
. "$(dirname "$0")/lib.sh"
program=$1
here=$(dirname "$0")
soundfonts=/usr/share/sounds/sf2

e2e_start_display
e2e_start_accessibility
e2e_use_temporary_home
e2e_use_french_locale
export E2E_TMP

echo "no sound server:"
PULSE_SERVER="unix:$E2E_TMP/no-sound-server" /usr/bin/python3 "$here/silent.py" no no "$program"

e2e_start_sound
echo "no soundfont:"
/usr/bin/python3 "$here/silent.py" yes yes \
  unshare --mount sh -c "mount -t tmpfs none $soundfonts && exec \"\$0\"" "$program"

echo "an empty soundfont:"
: >"$E2E_TMP/empty.sf2"
/usr/bin/python3 "$here/silent.py" no yes \
  unshare --mount sh -c "mount --bind $E2E_TMP/empty.sf2 \"\$(readlink -f $soundfonts/default-GM.sf2)\" && exec \"\$0\"" "$program"
