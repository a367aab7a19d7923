#!/bin/sh
# Test double of an encoder that crashes after writing part of its output.
out=""
prev=""
for a in "$@"; do prev="$out"; out="$a"; done
[ "$out" = "-y" ] && out="$prev"
printf 'partial output of a crashed run' > "$out"
kill -SEGV $$
