#!/usr/bin/env sh
# The include check must fail on a copy of the sources with one planted
# include a layer may not use: the lowest layer including the highest, the
# picture including the console (above it), the console including the
# picture (below it, but not a layer the console uses).
#   scripts/test-layer-check-catches-an-upward-include.sh <source-dir> <check-layers.sh>
set -u
src=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for plant in "page/page.h editor/editor.h" "picture/picture.h console/console.h" \
             "console/console.h picture/picture.h"; do
  file=${plant% *}
  header=${plant#* }
  rm -rf "$work/src"
  cp -r "$src"/. "$work/src"
  echo "#include \"$header\"" >>"$work/src/$file"
  if "$check" "$work/src" >/dev/null; then
    echo "the layer check passed an include of $header in $file"
    status=1
  else
    echo "the layer check caught an include of $header in $file"
  fi
done
exit $status
