#!/usr/bin/env bash
# Installs what is missing, builds, and starts Wavorin. Arguments go to the program
# (for example -conv, or --convert FILE...).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found: starting Wavorin under xvfb-run (a virtual X display)."
  exec xvfb-run -a build/program/wavorin "$@"
fi
exec build/program/wavorin "$@"
