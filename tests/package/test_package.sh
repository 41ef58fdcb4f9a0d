#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian (no
# errors) and its dependencies, unpacks it into a temporary root and starts
# the unpacked program under Xvfb: --version answers, the chart module is
# found (--bilan --png), and the window appears, of the class its desktop
# entry names (without the synthesizer's module, the no-device message would
# come instead).
. "$(dirname "$0")/../e2e/lib.sh"
build=$1

cpack -G DEB -B "$E2E_TMP/package" --config "$build/CPackConfig.cmake" >"$E2E_TMP/cpack.log" ||
  e2e_fail "cpack: $(cat "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/package/gammes_*.deb)

lintian --no-tag-display-limit "$deb" >"$E2E_TMP/lintian.log" 2>&1 || true
if grep -q '^E:' "$E2E_TMP/lintian.log"; then
  e2e_fail "lintian errors: $(grep '^E:' "$E2E_TMP/lintian.log")"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fluid-soundfont-gm fonts-comic-neue fonts-liberation libfluidsynth3 libqt6widgets6 \
  libqt6charts6; do
  grep -q "$needed" <<<"$depends" || e2e_fail "the package does not depend on $needed: $depends"
done

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/gammes
[ -x "$program" ] || e2e_fail "the package has no usr/bin/gammes"

e2e_start_display
e2e_use_temporary_home
version=$("$program" --version) || e2e_fail "--version failed"
[ "$version" = "gammes $(dpkg-deb -f "$deb" Version)" ] || e2e_fail "--version printed $version"
mkdir -p "$HOME/Varendal"
cp "$(dirname "$0")/../e2e/fixtures/Résultats.txt" "$HOME/Varendal/"
"$program" --bilan --png "$E2E_TMP/bilan.png" || e2e_fail "the unpacked program could not draw the chart"
e2e_start_program "$program"
window=$(e2e_wait_window)
# The desktop matches the window to its entry by the entry's StartupWMClass.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"\$" ||
  e2e_fail "window class $(xprop -id "$window" WM_CLASS) does not match StartupWMClass=$wm_class"
echo "package test passed"
