#!/usr/bin/env bash
# Fails when the README's source-layout table does not list the layers of
# CMakeLists.txt (KELIP_LAYERS, bottom first) in their order, then
# src/main.cpp, and nothing else.
#   scripts/check-layout-table.sh [README.md [CMakeLists.txt]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
readme="${1:-$here/README.md}"
cmakelists="${2:-$here/CMakeLists.txt}"

layers="$(sed -n 's/^set(KELIP_LAYERS \(.*\))$/\1/p' "$cmakelists")"
if [ -z "$layers" ]; then
  echo "layout table check: no set(KELIP_LAYERS ...) in $cmakelists"
  exit 1
fi
expected="$(printf '%s\n' $layers main.cpp)"

# The first cell of each row of the table under "## Source layout" that
# starts with "| Folder |", and the `src/...` names in it, left to right.
listed="$(awk '
  /^## / { inside = ($0 == "## Source layout"); next }
  inside && /^\| Folder \|/ { table = 1; next }
  table && !/^\|/ { exit }
  table && /^\|---/ { next }
  table { split($0, cells, "|"); print cells[2] }
' "$readme" | grep -o '`src/[^`]*`' | sed 's/^`src\/\(.*\)`$/\1/' || true)"

if [ "$listed" != "$expected" ]; then
  echo "layout table check: the README's source-layout table lists"
  printf '  %s\n' $listed
  echo "but the build's layers, bottom first, then the program, are"
  printf '  %s\n' $expected
  exit 1
fi
echo "layout table check: the README lists every layer in the build's order"
