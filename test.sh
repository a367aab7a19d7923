#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, with a private sound
# server for the tests that need a sound card. Without arguments it then runs each fuzz target
# for 20 seconds (fuzz/run.sh); arguments go to ctest alone.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/deps.sh
./scripts/build.sh

pulse_dir=$(mktemp -d /tmp/wavorin-pulse.XXXXXX)
cleanup() {
  "$root/scripts/pulse.sh" stop "$pulse_dir" || true
  rm -rf "$pulse_dir" 2>/dev/null || true
}
trap cleanup EXIT
PULSE_SERVER=$(./scripts/pulse.sh "$pulse_dir")
export PULSE_SERVER

export QT_QPA_PLATFORM=offscreen
cd build
status=0
ctest --output-on-failure -j"$(nproc)" "$@" || status=$?
if [ $# -eq 0 ]; then
  "$root/fuzz/run.sh" 20 || status=1
fi
exit $status
