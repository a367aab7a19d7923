#!/usr/bin/env bash
# Builds, then takes a picture of the main window in English, German and French under a
# virtual X display: <folder>/main-English.png, main-Deutsch.png, main-Francais.png.
#   scripts/screenshots.sh [FOLDER] [THEME]    (defaults: screenshots, StyleStandard.wvthm)
# Each run uses a throw-away copy of the program folder and empty settings folders.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
theme=${2:-StyleStandard.wvthm}
./scripts/build.sh >/dev/null
mkdir -p "$out"

for language in English Deutsch Francais; do
  tmp=$(mktemp -d /tmp/wavorin-shot.XXXXXX)
  cp -a build/program "$tmp/program"
  sed -i "s/^LanguageDefault=\"[^\"]*\"/LanguageDefault=\"$language\"/" "$tmp/program/Languages.ini"
  mkdir -p "$tmp/user/Pellmore/Wavorin"
  printf '<?xml version="1.0" encoding="utf-8"?>\r\n<InitFile>\r\n  <DisplayTheme>%s</DisplayTheme>\r\n</InitFile>\r\n' \
    "$theme" > "$tmp/user/Pellmore/Wavorin/Wavorin.ini"
  XDG_DATA_HOME="$tmp/user" WAVORIN_COMMON_DATA_DIR="$tmp/common" \
    WAVORIN_SCREENSHOT="$out/main-$language.png" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tmp/program/wavorin"
  rm -rf "$tmp"
  echo "$out/main-$language.png"
done
