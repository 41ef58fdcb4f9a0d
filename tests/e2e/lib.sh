# Shared by the end-to-end tests: a private X display, a private PulseAudio
# server with a null sink, a temporary HOME, and clean-up of exactly what was
# started. Source it; call e2e_start_display / e2e_start_sound as needed.

set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on the first free display number and exports DISPLAY.
e2e_start_display() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 100); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    e2e_fail "Xvfb did not start on :$n"
  done
  e2e_fail "no free X display"
}

# Starts a PulseAudio server with a null sink on a private socket and
# exports PULSE_SERVER; its output can be recorded from e2e.monitor.
e2e_start_sound() {
  mkdir -p "$E2E_TMP/pulse"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --disallow-exit=yes \
    --disable-shm=yes --use-pid-file=no \
    -L "module-null-sink sink_name=e2e" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$E2E_TMP/pulse/native" \
    >"$E2E_TMP/pulse.log" 2>&1 &
  E2E_PIDS+=($!)
  export PULSE_SERVER="unix:$E2E_TMP/pulse/native"
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && { pactl set-default-sink e2e >/dev/null; return 0; }
    sleep 0.05
  done
  e2e_fail "PulseAudio did not start"
}

# A temporary home directory, so that the test never touches the user's files.
e2e_use_temporary_home() {
  export HOME="$E2E_TMP/home"
  mkdir -p "$HOME"
}

# Starts the program in the background; E2E_APP_PID holds its pid.
e2e_start_program() {
  "$1" >"$E2E_TMP/program.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
}

# Waits for the program's window and prints its id.
e2e_wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name '^Reconnaissance auditive de gammes$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  e2e_fail "the window did not appear; program log: $(cat "$E2E_TMP/program.log")"
}

# Prints the colour of one screen pixel as #RRGGBB.
e2e_pixel() {
  import -silent -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- |
    sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'a-f' 'A-F'
}
