#!/usr/bin/env bash
# The real program's command line: --help and --version answer and end with
# status 0, a wrong argument ends with status 2; none of them needs a display,
# so none can open a window. With a display, the window still opens without
# arguments and --version answers there too.
. "$(dirname "$0")/lib.sh"
program=$1
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Runs the program with the given arguments and no display; sets status, out, err.
run_without_display() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  out=$(cat "$E2E_TMP/out")
  err=$(cat "$E2E_TMP/err")
}

run_without_display --help
[ "$status" = 0 ] || e2e_fail "--help ended with status $status: $err"
echo "$out" | grep -q '^Utilisation : gammes \[options\]$' || e2e_fail "--help printed: $out"
echo "$out" | grep -q -- '--version \+Affiche la version du programme et quitte\.$' ||
  e2e_fail "--help does not list --version: $out"

run_without_display --version
[ "$status" = 0 ] && [ -z "$err" ] || e2e_fail "--version ended with status $status: $err"
echo "$out" | grep -qx 'gammes [0-9]\+\.[0-9]\+\.[0-9]\+' || e2e_fail "--version printed: $out"
version=$out

run_without_display --help=1
[ "$status" = 2 ] && [ -z "$out" ] || e2e_fail "--help=1 ended with status $status: $out"

for wrong in --jouer -x extra; do
  run_without_display "$wrong"
  [ "$status" = 2 ] || e2e_fail "'$wrong' ended with status $status"
  [ -z "$out" ] || e2e_fail "'$wrong' printed on the standard output: $out"
  echo "$err" | grep -q "« $wrong »" || e2e_fail "'$wrong' was not named: $err"
done

e2e_start_display
e2e_use_temporary_home
[ "$("$program" --version)" = "$version" ] || e2e_fail "--version differs with a display"
e2e_start_program "$program"
e2e_wait_window >/dev/null
echo "command line test passed"
