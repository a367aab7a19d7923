#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, with a private sound
# server for the tests that need a sound card.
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
exit $status
