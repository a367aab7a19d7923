#!/bin/sh
# Test double of lame: writes a first part of the MP3 at once, then finishes it a while later
# like a slow encoder. SLOW_LAME_GATE names a file whose existence lets it finish.
out=""
for a in "$@"; do out="$a"; done
printf 'first frames' > "$out"
n=0
while [ ! -e "${SLOW_LAME_GATE:-/nonexistent}" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
exec lame "$@"
