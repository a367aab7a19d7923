#!/usr/bin/env bash
# Installs the Debian packages Wavorin builds, runs and tests with; only what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev
  libsndfile1-dev libmpg123-dev libpulse-dev libjpeg62-turbo-dev libgtest-dev
  lame ffmpeg vorbis-tools
  libxcb1-dev
  pulseaudio pulseaudio-utils
  xvfb xauth x11-utils librsvg2-bin fonts-dejavu-core
  dpkg-dev file desktop-file-utils appstream shared-mime-info
  clang libclang-rt-14-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
