#!/usr/bin/env bash
# A private PulseAudio server, run in the foreground as this process, whose
# only sink SINK plays in real time into a pipe that is read and thrown away;
# its output can be recorded from SINK.monitor. Not a null sink: the monitor
# of a null sink drops up to tens of milliseconds at the start of each new
# stream (a 500 ms tone from pacat was recorded 481.7-500.0 ms long), which
# the server's own mix, and a pipe sink's monitor, keep whole. The server
# listens on DIR/native. usage: pipe_sink_pulseaudio.sh SINK DIR
set -euo pipefail
sink=$1
dir=$2
mkfifo "$dir/sink"
# The reader ends when the server closes the pipe, and holds none of the
# caller's outputs open (a test runner waits for those to close).
cat "$dir/sink" >/dev/null 2>&1 </dev/null &
# Without a session bus of its own the server would have D-Bus start one.
DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$dir/no-bus} \
  exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --disallow-exit=yes \
  --disable-shm=yes --use-pid-file=no \
  -L "module-pipe-sink sink_name=$sink file=$dir/sink format=s16le rate=44100 channels=2 use_system_clock_for_timing=yes" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native"
