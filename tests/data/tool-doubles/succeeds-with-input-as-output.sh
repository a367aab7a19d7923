#!/bin/sh
# Test double of an encoder that reports success but writes a file of another type: copies
# its input (the argument before the output) to its output.
out=""
prev=""
for a in "$@"; do prev="$out"; out="$a"; done
cp "$prev" "$out"
exit 0
