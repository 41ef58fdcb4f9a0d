# Shared by the end-to-end tests: a private X display, a private PulseAudio
# server (or a headless PipeWire) with a sink to record, a temporary HOME, and
# clean-up of exactly what was started. Source it; call e2e_start_display /
# e2e_start_sound / e2e_start_pipewire as needed.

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
    # -noreset: the server would otherwise reset, refusing connections for a
    # moment, each time its last client leaves.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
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

# Starts a PulseAudio server with a pipe sink (see pipe_sink_pulseaudio.sh) on
# a private socket, and exports PULSE_SERVER; its output can be recorded from
# e2e.monitor.
e2e_start_sound() {
  mkdir -p "$E2E_TMP/pulse"
  "$(dirname "${BASH_SOURCE[0]}")/pipe_sink_pulseaudio.sh" e2e "$E2E_TMP/pulse" \
    >"$E2E_TMP/pulse.log" 2>&1 &
  E2E_PIDS+=($!)
  export PULSE_SERVER="unix:$E2E_TMP/pulse/native"
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && { pactl set-default-sink e2e >/dev/null; return 0; }
    sleep 0.05
  done
  e2e_fail "PulseAudio did not start"
}

# Starts a PulseAudio server whose only sink is a null sink e2e, clocked like
# a sound card (not paced by a reader, as the pipe sink is), on a private
# socket, and exports PULSE_SERVER; record it from e2e.monitor.
e2e_start_pulseaudio_null_sink() {
  mkdir -p "$E2E_TMP/pulse"
  DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$E2E_TMP/pulse/no-bus} \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --disallow-exit=yes \
    --disable-shm=yes --use-pid-file=no -L "module-null-sink sink_name=e2e" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$E2E_TMP/pulse/native" \
    >"$E2E_TMP/pulse.log" 2>&1 &
  E2E_PIDS+=($!)
  export PULSE_SERVER="unix:$E2E_TMP/pulse/native"
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  e2e_fail "PulseAudio did not start"
}

# Starts a headless PipeWire with its PulseAudio server (pipewire-pulse) and
# session manager on a private runtime directory, with a null sink e2e as the
# default sink; exports PULSE_SERVER, and the output can be recorded from
# e2e.monitor as with e2e_start_sound.
e2e_start_pipewire() {
  export XDG_RUNTIME_DIR="$E2E_TMP/pipewire-runtime"
  export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR"
  export XDG_CONFIG_HOME="$E2E_TMP/pipewire-config" XDG_STATE_HOME="$E2E_TMP/pipewire-state"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_start_session_bus
  pipewire >"$E2E_TMP/pipewire.log" 2>&1 &
  E2E_PIDS+=($!)
  # The session manager gives up at once when the server is not listening yet.
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
    sleep 0.05
  done
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || e2e_fail "pipewire did not start: $(cat "$E2E_TMP/pipewire.log")"
  local part
  for part in wireplumber pipewire-pulse; do
    "$part" >"$E2E_TMP/$part.log" 2>&1 &
    E2E_PIDS+=($!)
  done
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
  done
  pactl info >/dev/null 2>&1 || e2e_fail "pipewire-pulse did not start: $(cat "$E2E_TMP/pipewire-pulse.log")"
  pactl load-module module-null-sink sink_name=e2e >/dev/null
  # The session manager takes a moment to see the new sink, more on a busy machine.
  for _ in $(seq 400); do
    pactl set-default-sink e2e >/dev/null 2>&1 &&
      [ "$(pactl get-default-sink 2>/dev/null)" = e2e ] && return 0
    sleep 0.05
  done
  e2e_fail "PipeWire's null sink did not become the default sink"
}

# Starts a private session D-Bus and exports its address.
e2e_start_session_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$E2E_TMP/session-bus" 2>/dev/null &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do
    [ -s "$E2E_TMP/session-bus" ] && break
    sleep 0.05
  done
  [ -s "$E2E_TMP/session-bus" ] || e2e_fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/session-bus")
  export DBUS_SESSION_BUS_ADDRESS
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

# Starts a private session D-Bus and the accessibility bus on it, so that the
# program publishes its accessibility tree over AT-SPI.
e2e_start_accessibility() {
  e2e_start_session_bus
  # The accessibility bus keeps its socket under the runtime directory.
  XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>/dev/null &
  local launcher=$!
  E2E_PIDS+=("$launcher")
  # Waiting for each name before going on keeps D-Bus from starting a second
  # copy of a service on demand.
  e2e_wait_bus_name "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus
  local bus
  bus=$(ps -o pid= --ppid "$launcher" | tr -d ' ')
  [ -n "$bus" ] && E2E_PIDS+=($bus)
  local address
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
  /usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_bus_name "$address" org.a11y.atspi.Registry
}

# Waits until a name has an owner on the bus at the given address.
e2e_wait_bus_name() {
  for _ in $(seq 100); do
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q true && return 0
    sleep 0.05
  done
  e2e_fail "$2 did not appear on the bus $1"
}

# The French regional settings the program is meant for.
e2e_use_french_locale() {
  export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
}

# Waits up to 10 s for the program to end, and fails unless it ended with status 0.
e2e_wait_program_exit() {
  for _ in $(seq 200); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end"
  wait "$E2E_APP_PID" || e2e_fail "the program exited with status $?"
}

# A learner's desktop: a display, the accessibility bus, a sound server with a
# pipe sink, a temporary HOME and French regional settings.
e2e_start_french_desktop() {
  e2e_start_display
  e2e_start_accessibility
  e2e_start_sound
  e2e_use_temporary_home
  e2e_use_french_locale
}
