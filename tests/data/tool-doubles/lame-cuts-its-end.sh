#!/bin/sh
# Test double of lame: the real lame, after which the last 2 KiB of its output are gone, as when
# the disk ran full near the end and the encoder said nothing; it ends with 0 a second later.
out=""
for a in "$@"; do out="$a"; done
lame "$@" || exit $?
size=$(stat -c %s "$out")
truncate -s $((size - 2048)) "$out"
sleep 1
