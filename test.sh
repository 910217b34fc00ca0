#!/usr/bin/env bash
# Installs what the tests need (only what is missing), builds, and runs every
# test: the unit tests, the end-to-end tests in tmux, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh g++ cmake make ninja-build libgtest-dev libgmock-dev tmux clang libclang-rt-14-dev
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELIP_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs" --target kelip_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build/sanitize/kelip_tests --gtest_brief=1

if [ -x fuzz/run-fuzzers.sh ]; then
  fuzz/run-fuzzers.sh "${KELIP_FUZZ_SECONDS:-30}"
fi
