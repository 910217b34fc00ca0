#!/usr/bin/env bash
# Builds the benchmarks (installing Google Benchmark, ncursesw and valgrind
# first where missing) into build/bench and prints one table: terminal bytes
# of the scripted session beside ncursesw, a full redraw and the lower bound;
# time and instructions per key; reading; start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh g++ cmake ninja-build pkg-config libbenchmark-dev libncurses-dev valgrind
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build/bench "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DKELIP_TESTS=OFF -DKELIP_BENCH=ON >/dev/null
cmake --build build/bench --target bench >/dev/null
bin=build/bench/bench

# Google Benchmark's CSV rows as table rows: the name, then the time per key
# (per_key counter) or per run, and the bytes per second where given.
timings() {
  awk -F, -v what="$1" 'NR > 1 {
      gsub(/"/, "", $1)
      if ($NF != "" && $NF + 0 > 0 && what == "key") {
        printf "| %s, time per key | %.2f µs | | | |\n", $1, $NF * 1e6
      } else {
        rate = ($6 != "") ? sprintf(" (%.0f MB/s)", $6 / 1e6) : ""
        printf "| Reading %s | %.1f %s%s | | | |\n", $1, $4, $5, rate
      }
    }'
}

echo "| Measure | KELIP | ncurses (KELIP ÷ it) | full redraw (KELIP ÷ it) | lower bound (KELIP ÷ it) |"
echo "|---|---|---|---|---|"
"$bin/kelip_bench_bytes"
"$bin/kelip_bench_keys" --benchmark_format=csv --benchmark_min_time=1 2>/dev/null | timings key
for mode in "" --renderer; do
  out=$(mktemp)
  keys=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" "$bin/kelip_bench_callgrind" $mode 2>/dev/null)
  total=$(awk '/^totals:/ { print $2 }' "$out")
  rm -f "$out"
  label="key loop, in-memory backend"
  [ -n "$mode" ] && label="key loop with the terminal Renderer"
  awk -v t="$total" -v k="$keys" -v l="$label" 'BEGIN { printf "| Callgrind instructions per key, %s | %.0f | | | |\n", l, t / k }'
done
if grep -q "^KELIP_HAVE_READER:INTERNAL=1" build/bench/CMakeCache.txt; then
  "$bin/kelip_bench_reading" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null | timings file
  # Linear in size: the 1 MiB file against the 512 KiB file.
  "$bin/kelip_bench_reading" --benchmark_format=csv --benchmark_min_time=0.5 --benchmark_filter='random|cursor' 2>/dev/null |
    awk -F, 'NR > 1 { gsub(/"/, "", $1); split($1, p, "/"); t[p[1] "/" p[2]] = $4 }
      END { for (k in t) if (k ~ /\/1MiB/) { b = k; sub(/1MiB/, "512KiB", b); split(k, q, "/");
              printf "| Reading %s: time for 1 MiB ÷ time for 512 KiB | %.2f | | | |\n", q[1], t[k] / t[b] } }'
else
  echo "| Reading | not built: no reader yet (LoadDrawing in drawfiles/reader.h) | | | |"
fi
"$bin/kelip_bench_startup" build/bench/kelip 30
