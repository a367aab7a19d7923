#!/bin/sh
# Test double of an encoder: writes part of its output, then exits with an error.
out=""
prev=""
for a in "$@"; do prev="$out"; out="$a"; done
[ "$out" = "-y" ] && out="$prev"
printf 'partial output of a failed run' > "$out"
echo "double: giving up half-way" >&2
exit 1
