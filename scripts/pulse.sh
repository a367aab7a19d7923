#!/usr/bin/env bash
# Starts a private PulseAudio server with a null sink for the tests, in the folder given as
# the first argument, and prints the PULSE_SERVER value to use. "stop FOLDER" ends it.
set -euo pipefail

if [ "${1:-}" = "stop" ]; then
  dir=$2
  if [ -f "$dir/keeper.pid" ]; then kill "$(cat "$dir/keeper.pid")" 2>/dev/null || true; fi
  pidfile="$dir/runtime/pulse/pid"
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    # The server removes its runtime files as it goes; wait so the folder can be deleted.
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  exit 0
fi

dir=$1
mkdir -p "$dir/runtime" "$dir/home"
chmod 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home"
pulseaudio -D -n --exit-idle-time=-1 --disallow-exit --daemonize=yes \
  --log-target=file:"$dir/pulse.log" \
  -L "module-null-sink sink_name=nullsink rate=44100 channels=2" \
  -L "module-remap-source master=nullsink.monitor source_name=virtmic" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/pulse.sock" >/dev/null 2>&1 || true

export PULSE_SERVER="unix:$dir/pulse.sock"
for _ in $(seq 1 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl set-default-sink nullsink >/dev/null 2>&1 || true
pactl set-default-source virtmic >/dev/null 2>&1 || true
# An idle null sink hands out capture in 2 s blocks; one low-latency reader keeps it brisk.
parecord --device=nullsink.monitor --latency-msec=10 --raw /dev/null >/dev/null 2>&1 &
echo $! > "$dir/keeper.pid"
sleep 0.3
echo "unix:$dir/pulse.sock"
