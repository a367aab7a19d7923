#!/bin/sh
# Test double of an encoder that never ends: writes part of its output and its process id.
out=""
prev=""
for a in "$@"; do prev="$out"; out="$a"; done
[ "$out" = "-y" ] && out="$prev"
printf 'partial output of a hanging run' > "$out"
if [ -n "$HANG_PID_FILE" ]; then echo $$ > "$HANG_PID_FILE.new" && mv "$HANG_PID_FILE.new" "$HANG_PID_FILE"; fi
exec sleep 60
