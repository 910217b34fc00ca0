#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a higher layer, or of
# another layer at its own level. The layers, bottom to top:
#   console, host, state (editor/state.*, editor/status_line.cpp),
#   colour and screens (side by side), drawfiles, filemanager,
#   editor (the key loop), and on top the command line: cli/ and main.cpp.
#   scripts/check-layers.sh [source-dir]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

layer_of() {
  case "$1" in
    console/*) echo "0 console" ;;
    host/*) echo "1 host" ;;
    editor/state.h | editor/state.cpp | editor/status_line.cpp) echo "2 state" ;;
    colour/*) echo "3 colour" ;;
    screens/*) echo "3 screens" ;;
    drawfiles/*) echo "4 drawfiles" ;;
    filemanager/*) echo "5 filemanager" ;;
    editor/*) echo "6 editor" ;;
    main.cpp | cli/*) echo "7 cli" ;;
    *) echo "unknown" ;;
  esac
}

bad=0
cd "$src"
while IFS= read -r file; do
  file="${file#./}"
  read -r rank layer <<<"$(layer_of "$file")"
  if [ "$rank" = unknown ]; then
    echo "$file: in no layer"
    bad=1
    continue
  fi
  while IFS= read -r header; do
    read -r hrank hlayer <<<"$(layer_of "$header")"
    [ "$hrank" = unknown ] && continue
    if [ "$hrank" -gt "$rank" ] || { [ "$hrank" -eq "$rank" ] && [ "$hlayer" != "$layer" ]; }; then
      echo "$file ($layer) includes $header ($hlayer)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sort)
if [ "$bad" -ne 0 ]; then
  echo "layer check: a lower layer reaches into a higher one"
  exit 1
fi
echo "layer check: every include points down"
