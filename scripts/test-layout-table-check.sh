#!/usr/bin/env sh
# The README's layout-table check must fail when the table and the build's
# layers differ: a layer missing, two layers swapped, a folder that is no
# layer, a layer the build has and the table lacks.
#   scripts/test-layout-table-check.sh <README.md> <CMakeLists.txt> <check-layout-table.sh>
set -u
readme=$1
cmakelists=$2
check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
expect_failure() {
  if "$check" "$work/README.md" "$work/CMakeLists.txt" >/dev/null; then
    echo "the layout-table check passed with $1"
    status=1
  else
    echo "the layout-table check caught $1"
  fi
}
plant() {
  cp "$readme" "$work/README.md"
  cp "$cmakelists" "$work/CMakeLists.txt"
}
plant
"$check" "$work/README.md" "$work/CMakeLists.txt" >/dev/null || { echo "the unchanged copies fail the check"; exit 1; }
plant && sed -i '/^| `src\/host` |/d' "$work/README.md" && expect_failure "the host row missing"
plant && sed -i 's/^| `src\/filemanager` |/| `src\/editorx` |/; s/^| `src\/editor` |/| `src\/filemanager` |/; s/^| `src\/editorx` |/| `src\/editor` |/' \
  "$work/README.md" && expect_failure "editor and filemanager swapped"
plant && sed -i 's/^| `src\/cli` |/| `src\/cli`, `src\/tools` |/' "$work/README.md" && expect_failure "a folder that is no layer"
plant && sed -i '/^| `src\/main.cpp` |/d' "$work/README.md" && expect_failure "main.cpp missing"
plant && sed -i 's/^set(KELIP_LAYERS \(.*\))$/set(KELIP_LAYERS \1 undo)/' "$work/CMakeLists.txt" && expect_failure "a layer the table lacks"
exit $status
