#!/usr/bin/env bash
# Builds, then takes pictures of the main window, the options window, the playlist, the about
# box, the main window with opened documents and the status window of an import in English,
# German and French under a virtual X display:
#   <folder>/<window>-<language>.png, e.g. main-English.png, options-Deutsch.png
#   scripts/screenshots.sh [FOLDER] [THEME]    (defaults: screenshots, StyleStandard.wvthm)
# THEME "all" takes every shipped theme, named <window>-<language>-<theme>.png.
# Each run uses a throw-away copy of the program folder and empty settings folders.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
theme_arg=${2:-StyleStandard.wvthm}
./scripts/build.sh >/dev/null
mkdir -p "$out"

if [ "$theme_arg" = all ]; then
  themes=(StyleStandard.wvthm StyleNight.wvthm)
else
  themes=("$theme_arg")
fi

# A few sounds for the playlist, made by the program's own ffmpeg.
sounds=$(mktemp -d /tmp/wavorin-shot-sounds.XXXXXX)
trap 'rm -rf "$sounds"' EXIT
playlist=""
for entry in "Morning rehearsal, take 1.wav:7" "Interview.mp3:3" "Street ambience (long).wav:12"; do
  name=${entry%:*}
  seconds=${entry##*:}
  build/program/bin/ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds" \
    -ac 2 -ar 44100 -y "$sounds/$name"
  playlist="$playlist${playlist:+:}$sounds/$name"
done
# Documents: an OGG long enough to be seen importing, then the playlist's sounds.
build/program/bin/ffmpeg -loglevel error -f lavfi -i "sine=frequency=330:duration=600" -ac 2 -ar 44100 \
  -y "$sounds/Choir (live).wav"
build/program/bin/oggenc -Q "$sounds/Choir (live).wav" -o "$sounds/Choir (live).ogg"
rm -f "$sounds/Choir (live).wav"
documents="$sounds/Choir (live).ogg:$playlist"

for theme in "${themes[@]}"; do
  for language in English Deutsch Francais; do
    for window in main options playlist about documents import; do
      if [ ${#themes[@]} -gt 1 ]; then
        picture="$out/$window-$language-${theme%.wvthm}.png"
      else
        picture="$out/$window-$language.png"
      fi
      tmp=$(mktemp -d /tmp/wavorin-shot.XXXXXX)
      cp -a build/program "$tmp/program"
      sed -i "s/^LanguageDefault=\"[^\"]*\"/LanguageDefault=\"$language\"/" "$tmp/program/Languages.ini"
      mkdir -p "$tmp/user/Pellmore/Wavorin"
      printf '<?xml version="1.0" encoding="utf-8"?>\r\n<InitFile>\r\n  <DisplayTheme>%s</DisplayTheme>\r\n</InitFile>\r\n' \
        "$theme" > "$tmp/user/Pellmore/Wavorin/Wavorin.ini"
      XDG_DATA_HOME="$tmp/user" WAVORIN_COMMON_DATA_DIR="$tmp/common" \
        WAVORIN_SCREENSHOT="$picture" WAVORIN_SCREENSHOT_WINDOW="$window" \
        WAVORIN_SCREENSHOT_PLAYLIST="$(case $window in documents|import) echo "$documents" ;; *) echo "$playlist" ;; esac)" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$tmp/program/wavorin"
      rm -rf "$tmp"
      echo "$picture"
    done
  done
done
