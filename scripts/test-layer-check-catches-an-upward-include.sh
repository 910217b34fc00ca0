#!/usr/bin/env sh
# The include check must fail on a copy of the sources in which the lowest
# layer includes the highest one.
#   scripts/test-layer-check-catches-an-upward-include.sh <source-dir> <check-layers.sh>
set -u
src=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src"/. "$work"
echo '#include "editor/editor.h"' >>"$work/page/page.h"
if "$check" "$work" >/dev/null; then
  echo "the layer check passed an include from page/ up into editor/"
  exit 1
fi
echo "the layer check caught an include from page/ up into editor/"
