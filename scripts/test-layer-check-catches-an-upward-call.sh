#!/usr/bin/env sh
# Linking an object that calls up into a higher layer as a library of the
# lowest layer, with -Wl,--no-undefined, must fail.
#   scripts/test-layer-check-catches-an-upward-call.sh <c++ compiler> <source-dir> <upward_call.cpp> <page layer library>
set -u
if "$1" -std=c++20 -fPIC -shared -Wl,--no-undefined -I"$2" "$3" "$4" -o /dev/null 2>/dev/null; then
  echo "a page-layer library that calls into host/ linked"
  exit 1
fi
echo "a page-layer library that calls into host/ does not link"
