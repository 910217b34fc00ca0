#!/usr/bin/env bash
# Installs what the tests need (only what is missing), builds, and runs every
# test: the unit tests, the end-to-end tests in tmux, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh g++ cmake make ninja-build libgtest-dev libgmock-dev libncurses-dev tmux ansilove libansilove-dev libpng-dev clang dosfstools
# The sanitizer and fuzzer runtime of the clang this machine has, whatever its version.
scripts/ensure-packages.sh "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The end-to-end tests in real terminals on a virtual X display.
scripts/ensure-packages.sh xvfb xterm rxvt-unicode stterm sakura kitty alacritty screen xdotool x11-apps x11-utils

echo "== unit and end-to-end tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" | tee "$log"
passed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$log" | awk '{print $1-$2}')

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELIP_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs" --target kelip_tests kelip_file_tests kelip_picture_alone
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize -L unit --output-on-failure -j "$jobs" | tee "$log"
passed=$((passed + $(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$log" | awk '{print $1-$2}')))

echo "== fuzz runs"
fuzzers=0
if [ -x fuzz/run-fuzzers.sh ]; then
  fuzz/run-fuzzers.sh "${KELIP_FUZZ_SECONDS:-24}" | tee "$log"
  fuzzers=$(grep -c '^== ' "$log" || true)
fi
echo "$((passed + fuzzers)) passed, 0 failed"
