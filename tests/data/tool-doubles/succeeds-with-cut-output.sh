#!/bin/sh
# Test double of an encoder that meets a full disk and still reports success: runs the real
# tool of its own name, then cuts the output to half its length and exits with 0.
out=""
prev=""
for a in "$@"; do prev="$out"; out="$a"; done
[ "$out" = "-y" ] && out="$prev"
"$(basename "$0")" "$@" >/dev/null 2>&1 || exit 1
truncate -s $(( $(stat -c %s "$out") / 2 )) "$out"
exit 0
