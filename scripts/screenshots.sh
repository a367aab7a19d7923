#!/usr/bin/env bash
# Builds, then takes pictures of every window in English, German and French under a virtual X
# display, with the designed font and with one 1.5 times as high, and of a document recording a
# tone from a private sound server of a Record next series on it,
# and of opened documents and an import:
#   <folder>/<window>-<language>[-large].png, e.g. main-English.png, converter-Deutsch-large.png
#   scripts/screenshots.sh [FOLDER] [THEME]    (defaults: screenshots, StyleStandard.wvthm)
# THEME "all" takes every shipped theme, named <window>-<language>[-large]-<theme>.png.
# Windows: main (with both marker panels), options, converter, preview (the converter's
# targets), pool, status (in the middle of a run), playlist, input, message, about, recording,
# recordnext, documents (opened files), import (the status window of an import);
# WINDOWS="converter status" takes only those. Each run uses a throw-away copy of the program folder
# and empty settings folders.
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

# A few sounds for the playlist and the converter, made by the program's own ffmpeg.
sounds=$(mktemp -d /tmp/wavorin-shot-sounds.XXXXXX)
trap 'rm -rf "$sounds"' EXIT
files=""
for entry in "Morning rehearsal, take 1.wav:7" "Interview.mp3:3" "Street ambience (long).wav:12"; do
  name=${entry%:*}
  seconds=${entry##*:}
  build/program/bin/ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$seconds" \
    -ac 2 -ar 44100 -y "$sounds/$name"
  files="$files${files:+:}$sounds/$name"
done
# Documents: an OGG long enough to be seen importing, then the playlist's sounds.
build/program/bin/ffmpeg -loglevel error -f lavfi -i "sine=frequency=330:duration=600" -ac 2 -ar 44100 \
  -y "$sounds/Choir (live).wav"
build/program/bin/oggenc -Q "$sounds/Choir (live).wav" -o "$sounds/Choir (live).ogg"
rm -f "$sounds/Choir (live).wav"
documents="$sounds/Choir (live).ogg:$files"

# A private sound server whose microphone hears a tone that swells and fades.
pulse_dir=$(mktemp -d /tmp/wavorin-shot-pulse.XXXXXX)
trap 'scripts/pulse.sh stop "$pulse_dir"; rm -rf "$sounds" "$pulse_dir"' EXIT
PULSE_SERVER=$(scripts/pulse.sh "$pulse_dir")
export PULSE_SERVER
build/program/bin/ffmpeg -loglevel error -f lavfi -i "sine=frequency=330:duration=30" \
  -af "volume='0.2+0.8*abs(sin(t*1.3))':eval=frame" -ac 2 -ar 44100 -y "$sounds/tone.wav"
( while true; do paplay --device=nullsink "$sounds/tone.wav" || break; done ) >/dev/null 2>&1 &
tone_pid=$!
trap 'kill $tone_pid 2>/dev/null || true; scripts/pulse.sh stop "$pulse_dir"; rm -rf "$sounds" "$pulse_dir"' EXIT

# The designed font is 12 pixels high; "large" is 1.5 times that.
for theme in "${themes[@]}"; do
  for size in default large; do
    font=""
    suffix=""
    if [ "$size" = large ]; then
      font='  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-18</FontDefHeight>\r\n'
      suffix="-large"
    fi
    for language in English Deutsch Francais; do
      for window in ${WINDOWS:-main options converter preview pool status playlist input message about recording recordnext documents import}; do
        if [ ${#themes[@]} -gt 1 ]; then
          picture="$out/$window-$language$suffix-${theme%.wvthm}.png"
        else
          picture="$out/$window-$language$suffix.png"
        fi
        tmp=$(mktemp -d /tmp/wavorin-shot.XXXXXX)
        cp -a build/program "$tmp/program"
        sed -i "s/^LanguageDefault=\"[^\"]*\"/LanguageDefault=\"$language\"/" "$tmp/program/Languages.ini"
        mkdir -p "$tmp/user/Pellmore/Wavorin"
        printf "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n  <DisplayTheme>%s</DisplayTheme>\r\n  <StartPos>1</StartPos>\r\n  <EndPos>1</EndPos>\r\n$font</InitFile>\r\n" \
          "$theme" > "$tmp/user/Pellmore/Wavorin/Wavorin.ini"
        XDG_DATA_HOME="$tmp/user" WAVORIN_COMMON_DATA_DIR="$tmp/common" \
          WAVORIN_SCREENSHOT="$picture" WAVORIN_SCREENSHOT_WINDOW="$window" \
          WAVORIN_SCREENSHOT_FILES="$(case $window in documents|import) echo "$documents" ;; *) echo "$files" ;; esac)" \
          xvfb-run -a -s "-screen 0 1280x1024x24" "$tmp/program/wavorin"
        rm -rf "$tmp"
        echo "$picture"
      done
    done
  done
done
