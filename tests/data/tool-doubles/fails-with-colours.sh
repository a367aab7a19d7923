#!/bin/sh
# Test double of an encoder that complains in colour, as tools do on a terminal, and fails.
printf 'working\n\033[1;31merror:\033[0m bad input\033]0;title\007\n' >&2
exit 1
