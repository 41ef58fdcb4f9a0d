#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the program, its desktop entry and AppStream metadata (both validated), the
# icon at 32 x 32 and enlarged by whole pixels, the French manual page, and
# the modules (the synthesizer, the progress chart) where the installed
# program finds them.
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/gammes
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man1/gammes.1.gz
  lib/gammes/libgammes_bilan.so
  lib/gammes/libgammes_synth.so
)
for size in 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$prefix/bin/gammes" ] || fail "bin/gammes is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the entry's icon is not $id"
grep -qx "Name=Reconnaissance auditive de gammes" "$prefix/share/applications/$id.desktop" ||
  fail "the entry's name"
grep -qx "Exec=gammes --bilan" "$prefix/share/applications/$id.desktop" ||
  fail "the entry has no Bilan action"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata does not launch $id.desktop"

icons=$prefix/share/icons/hicolor
for size in 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$icons/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
    fail "the ${size}x$size icon has the wrong size"
done
# Whole steps enlarge each pixel of the 32 x 32 icon into a square block.
for size in 64 128 256; do
  convert "$icons/32x32/apps/$id.png" -sample "${size}x$size" "$prefix/enlarged.png"
  differing=$(compare -metric AE "$prefix/enlarged.png" "$icons/${size}x$size/apps/$id.png" \
    null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the ${size}x$size icon is not the 32 x 32 one enlarged: $differing"
done

page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/gammes.1.gz" 2>"$prefix/man.err")
[ ! -s "$prefix/man.err" ] || fail "the manual page has faults: $(cat "$prefix/man.err")"
for text in "Varendal/Résultats.txt" "--help" "--version" "--bilan" "--png" "code de sortie 2"; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page does not mention $text"
done
# The installed program loads its chart module.
mkdir -p "$prefix/home/Varendal"
cp "$(dirname "$0")/../e2e/fixtures/Résultats.txt" "$prefix/home/Varendal/"
HOME="$prefix/home" "$prefix/bin/gammes" --bilan --png "$prefix/bilan.png" ||
  fail "the installed program could not draw the chart"
[ "$(identify -format '%wx%h' "$prefix/bilan.png")" = 1200x600 ] || fail "the installed chart's size"
echo "install test passed"
