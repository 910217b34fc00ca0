#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds
# (default 300; the test command gives each a short share), starting from
# its seed corpus in fuzz/corpus/<target>.
#   fuzz/run-fuzzers.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELIP_FUZZ=ON -DKELIP_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  corpus="$PWD/$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("$PWD/fuzz/corpus/$target")
  # A key stream longer than a few thousand keys finds nothing a shorter one
  # does not, and costs more per run.
  max_len=65536
  [ "$target" = fuzz_key_loop ] && max_len=4096
  echo "== $target: ${seconds}s"
  set +e
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -max_len="$max_len" -timeout=20 \
    -artifact_prefix="$PWD/$build/$target-" "$corpus" "${seeds[@]}" >"$build/$target.log" 2>&1
  status=$?
  set -e
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|INFO: Done|==[0-9]+==ERROR|SUMMARY|fuzz_[a-z_]+: )' \
    "$build/$target.log" || true
  [ "$status" -eq 0 ] || { echo "$target failed (log: $build/$target.log)"; exit 1; }
done
