#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer it may not use. Each
# layer is the folder of its name under src/ and may use itself and the layers
# it names as used in CMakeLists.txt (KELIP_LAYER_<name>_USES), and what those
# use; the order is read from there, the one place it is written. Files
# directly in src/ (main.cpp) are the program, above every layer.
#   scripts/check-layers.sh [source-dir [CMakeLists.txt]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
src="${1:-$here/src}"
cmakelists="${2:-$here/CMakeLists.txt}"

read -r -a layers <<<"$(sed -n 's/^set(KELIP_LAYERS \(.*\))$/\1/p' "$cmakelists")"
if [ "${#layers[@]}" -eq 0 ]; then
  echo "layer check: no set(KELIP_LAYERS ...) in $cmakelists"
  exit 1
fi
declare -A uses reach
for layer in "${layers[@]}"; do
  uses[$layer]="$(sed -n "s/^set(KELIP_LAYER_${layer}_USES \(.*\))$/\1/p" "$cmakelists")"
done
# What each layer may reach: itself and, transitively, what it uses. A layer
# may name only layers listed before it.
declare -A seen
for layer in "${layers[@]}"; do
  all="$layer"
  for lower in ${uses[$layer]}; do
    if [ -z "${seen[$lower]:-}" ]; then
      echo "layer check: $layer uses $lower, which is not a layer below it"
      exit 1
    fi
    all="$all ${reach[$lower]}"
  done
  reach[$layer]="$(tr ' ' '\n' <<<"$all" | sort -u | tr '\n' ' ')"
  seen[$layer]=1
done

layer_of() {
  case "$1" in
    */*) echo "${1%%/*}" ;;
    *) echo "program" ;;
  esac
}

bad=0
cd "$src"
while IFS= read -r file; do
  file="${file#./}"
  layer="$(layer_of "$file")"
  if [ "$layer" != program ] && [ -z "${seen[$layer]:-}" ]; then
    echo "$file: in no layer"
    bad=1
    continue
  fi
  while IFS= read -r header; do
    hlayer="$(layer_of "$header")"
    [ "$hlayer" = program ] && continue
    [ "$layer" = program ] && continue
    if [[ " ${reach[$layer]} " != *" $hlayer "* ]]; then
      echo "$file ($layer) includes $header ($hlayer)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sort)
if [ "$bad" -ne 0 ]; then
  echo "layer check: a layer reaches into one it may not use"
  exit 1
fi
echo "layer check: every include points down"
