#!/usr/bin/env bash
# The sound through plain ALSA with no sound server: the default device is a
# file PCM over the null device, set in a temporary home's .asoundrc. Prints
# markdown table rows. usage: bench/alsa.sh [BUILD_DIR]
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_start_display
e2e_use_temporary_home
heard="$E2E_TMP/heard.raw"
cat >"$HOME/.asoundrc" <<ASOUNDRC
pcm.!default { type file slave.pcm "null" file "$heard" format "raw" }
ASOUNDRC
PULSE_SERVER="unix:$E2E_TMP/no-sound-server" \
  /usr/bin/python3 "$here/alsa_click.py" "$build/src/gammes" "$heard"
