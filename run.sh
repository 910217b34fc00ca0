#!/usr/bin/env bash
# Builds KELIP (installing the compiler and CMake first if they are missing)
# and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh g++ cmake make libncurses-dev libansilove-dev
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DKELIP_TESTS=OFF >/dev/null
cmake --build build/release --target kelip >/dev/null
exec build/release/kelip
