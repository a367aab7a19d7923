#!/bin/sh
# Test double of an encoder that reports success but writes nothing.
exit 0
