#!/bin/sh
# Test double of ffprobe: the real one, half a second late.
sleep 0.5
exec ffprobe "$@"
