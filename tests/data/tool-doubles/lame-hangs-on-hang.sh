#!/bin/sh
# Test double of lame: the real lame, except that a file titled with "hang" never ends.
case "$*" in
  *hang*) exec sleep 60 ;;
esac
exec lame "$@"
