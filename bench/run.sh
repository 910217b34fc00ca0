#!/usr/bin/env bash
# Builds the benchmarks (installing Google Benchmark, ncursesw, termbox,
# valgrind, strace, and mg, nano, vim and ansifilter to compare with, first
# where missing) into build/bench and prints one table:
# terminal bytes of the scripted session, of whole-picture commands, dialogs,
# questions, help pages and block commands beside ncursesw, termbox, a full
# redraw, a simple strategy, the best seen and the floor per frame; time and
# instructions per key; reading; a listing of 1,500 and of 20,000 files;
# the undo history's memory at 1,000 typed and 1,000 whole-page steps;
# start-up, a paste and the title in a pty; KELIP beside mg, nano and vim in
# a pty (instructions and CPU time per key, exec to first output, vim's
# paste); the Renderer's instructions on each full-picture frame; batch
# conversion of 1,000 and 4,000 files beside the plainest safe loop and
# ansifilter, and its system calls per file beside the loop's; then the
# goals, each as a ratio from this run. The table, with the machine, the
# scratch file system and the date, also replaces the one in README.md
# (between its bench-table marks). Any row that cannot be measured stops the
# run with an error.
#   bench/run.sh [--no-readme]
set -euo pipefail
cd "$(dirname "$0")/.."
readme=1
[ "${1:-}" = "--no-readme" ] && readme=0
scripts/ensure-packages.sh g++ cmake ninja-build pkg-config libbenchmark-dev libncurses-dev libtermbox-dev valgrind \
  strace mg nano vim ansifilter
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build/bench "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DKELIP_TESTS=OFF -DKELIP_BENCH=ON >/dev/null
cmake --build build/bench --target bench >/dev/null
bin=build/bench/bench
table=build/bench/table.md
: >"$table"

fail() {
  echo "bench/run.sh: could not measure: $1" >&2
  exit 1
}

# Runs a command that prints table rows; its rows go to the table, and a
# failure or no row at all ends the run.
rows() {
  local what=$1 out
  shift
  out=$("$@") || fail "$what (exit status $?)"
  [ -n "$out" ] || fail "$what (no rows)"
  printf '%s\n' "$out" | tee -a "$table"
}

# Google Benchmark's CSV rows as table rows: the name, then the time per key
# (per_key counter) or per run, and the bytes per second where given.
timings() {
  awk -F, -v what="$1" 'NR > 1 {
      gsub(/"/, "", $1)
      if ($NF != "" && $NF + 0 > 0 && what == "key") {
        printf "| %s, time per key | %.2f µs | | | | | | |\n", $1, $NF * 1e6
      } else {
        rate = ($6 != "") ? sprintf(" (%.0f MB/s)", $6 / 1e6) : ""
        printf "| Reading %s | %.1f %s%s | | | | | | |\n", $1, $4, $5, rate
      }
    }'
}

key_timings() {
  "$bin/kelip_bench_keys" --benchmark_format=csv --benchmark_min_time=1 2>/dev/null | timings key
}

instructions() {
  local mode=$1 out keys total label
  out=$(mktemp)
  keys=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" "$bin/kelip_bench_callgrind" $mode 2>/dev/null)
  total=$(awk '/^totals:/ { print $2 }' "$out")
  rm -f "$out"
  [ -n "$total" ] && [ -n "$keys" ] || return 1
  label="key loop, in-memory backend"
  [ -n "$mode" ] && label="key loop with the terminal Renderer"
  awk -v t="$total" -v k="$keys" -v l="$label" 'BEGIN { printf "| Callgrind instructions per key, %s | %.0f | | | | | | |\n", l, t / k }'
}

reading() {
  "$bin/kelip_bench_reading" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null | timings file
  # Linear in size: the 1 MiB file against the 512 KiB file.
  "$bin/kelip_bench_reading" --benchmark_format=csv --benchmark_min_time=0.5 --benchmark_filter='random|cursor' 2>/dev/null |
    awk -F, 'NR > 1 { gsub(/"/, "", $1); split($1, p, "/"); t[p[1] "/" p[2]] = $4 }
      END { for (k in t) if (k ~ /\/1MiB/) { b = k; sub(/1MiB/, "512KiB", b); split(k, q, "/");
              printf "| Reading %s: time for 1 MiB ÷ time for 512 KiB | %.2f | | | | | | |\n", q[1], t[k] / t[b] } }'
}

# ALT-L in directories of 1,500 and of 20,000 files, side by side (their runs
# interleaved, so a busy moment of the machine falls on both): the median
# of five runs each; a run that shows no listing, or a size missing, fails.
listing() {
  "$bin/kelip_bench_listing" --benchmark_format=csv --benchmark_min_time=0.3 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, 'NR > 1 { gsub(/"/, "", $1); split($1, p, "/")
        if ($9 == "true") { bad = 1; next }
        if (p[3] == "real_time_median") { t[p[2]] = $3; u[p[2]] = $5; b[p[2]] = $NF } }
      END {
        if (bad || !(1500 in t) || !(20000 in t)) exit 1
        printf "| Listing a directory of 1,500 files: ALT-L to the first page drawn (%d B to the terminal), median of 5 | %.2f %s | | | | | | |\n", b[1500], t[1500], u[1500]
        printf "| Listing a directory of 20,000 files: ALT-L to the first page drawn (%d B to the terminal), median of 5 | %.2f %s | | | | | | |\n", b[20000], t[20000], u[20000]
      }'
}

# Batch conversion into one directory: 1,000 and 4,000 Ansi files to Heart,
# beside the plainest safe loop over the same 4,000 (kelip_bench_batch_floor:
# read each, write it beside its name, sync, rename; no conversion) and
# ansifilter turning them into text (where it is installed); the median of
# five runs each, the runs interleaved (KELIP and the loop taking turns to go
# first), each from a synced file system. Then
# the system calls per file, by
# strace -f -c: the calls for 1,000 files less those for 100, over 900, so
# that start-up does not count.
batch() {
  local work
  work=$(mktemp -d)
  mkdir "$work/in"
  local i
  for ((i = 1; i <= 4000; i++)); do
    printf '\033[1;33;44m MENU %04d \033[0;37m\r\n\033[32m(1) Files  (2) Mail  (3) Doors\r\n' "$i" >"$work/in/$(printf 'P%04d.ANS' "$i")"
  done
  local -a small=("$work"/in/P0*.ANS) all=("$work"/in/*.ANS)
  small=("${small[@]:0:1000}")
  local -a hundred=("${small[@]:0:100}")
  # Each timed run starts from a synced file system: no run pays for the
  # writes another left unsynced (ansifilter syncs nothing).
  elapsed() {
    local start end
    sync
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || return 1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  }
  local -a k1 k4 fl af
  for run in 1 2 3 4 5; do
    rm -rf "$work/o1" "$work/o4" "$work/of" "$work/oa"
    mkdir "$work/o1" "$work/o4" "$work/of" "$work/oa"
    k1+=("$(elapsed build/bench/kelip --convert --format=heart "${small[@]}" "$work/o1/")") || return 1
    # KELIP and the loop take turns going first.
    if ((run % 2)); then
      k4+=("$(elapsed build/bench/kelip --convert --format=heart "${all[@]}" "$work/o4/")") || return 1
      fl+=("$(elapsed "$bin/kelip_bench_batch_floor" "$work/of" "${all[@]}")") || return 1
    else
      fl+=("$(elapsed "$bin/kelip_bench_batch_floor" "$work/of" "${all[@]}")") || return 1
      k4+=("$(elapsed build/bench/kelip --convert --format=heart "${all[@]}" "$work/o4/")") || return 1
    fi
    if command -v ansifilter >/dev/null; then
      af+=("$(elapsed ansifilter -O "$work/oa" "${all[@]}")") || return 1
    fi
  done
  [ "$(ls "$work/o4" | wc -l)" = 4000 ] || return 1
  calls() {
    strace -f -c -o "$work/calls" "$@" >/dev/null 2>&1 || return 1
    awk '$NF == "total" { print $4 }' "$work/calls"
  }
  local c1000 c100 f1000 f100
  rm -rf "$work/o1" "$work/o2" "$work/of" "$work/og"
  mkdir "$work/o1" "$work/o2" "$work/of" "$work/og"
  c1000=$(calls build/bench/kelip --convert --format=heart "${small[@]}" "$work/o1/") || return 1
  c100=$(calls build/bench/kelip --convert --format=heart "${hundred[@]}" "$work/o2/") || return 1
  f1000=$(calls "$bin/kelip_bench_batch_floor" "$work/of" "${small[@]}") || return 1
  f100=$(calls "$bin/kelip_bench_batch_floor" "$work/og" "${hundred[@]}") || return 1
  local fs
  fs=$(df -T "$work" | awk 'NR == 2 { print $2 }')
  rm -rf "$work"
  median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
  local m1 m4 mf ma
  m1=$(median "${k1[@]}")
  m4=$(median "${k4[@]}")
  mf=$(median "${fl[@]}")
  awk -v a="$m1" -v b="$m4" -v f="$mf" -v fs="$fs" 'BEGIN {
    printf "| Batch conversion --convert --format=heart of 1,000 Ansi files into one directory (%s), median of 5 | %.3f s | | | | | | |\n", fs, a / 1e6
    printf "| Batch conversion of 4,000 files (÷ 1,000 files) | %.3f s (%.2f) | | | | | | |\n", b / 1e6, b / a
    printf "| Batch conversion of 4,000 files beside the plainest safe loop over them (read, write beside, fsync, rename; %.3f s): KELIP (÷ the loop) | %.3f s (%.2f) | | | | | | |\n", f / 1e6, b / 1e6, b / f }'
  awk -v k1="$c1000" -v k0="$c100" -v f1="$f1000" -v f0="$f100" 'BEGIN {
    k = (k1 - k0) / 900; f = (f1 - f0) / 900
    printf "| Batch conversion: system calls per file (strace -f -c: 1,000 files less 100, ÷ 900), the plainest safe loop %.1f: KELIP (÷ the loop) | %.1f (%.2f) | | | | | | |\n", f, k, k / f }'
  if [ ${#af[@]} -gt 0 ]; then
    ma=$(median "${af[@]}")
    awk -v b="$m4" -v c="$ma" 'BEGIN {
      printf "| Batch conversion of 4,000 files beside ansifilter -O (to text, nothing synced) of the same: KELIP (÷ ansifilter) | %.3f s (%.2f) | | | | | | |\n", b / 1e6, b / c }'
  fi
}

# A 2,000-row drawing beside a 24-row one, under callgrind: instructions and
# terminal bytes per typed character, cursor move and one-row window step (on
# 24 rows the window cannot step: CTRL-PgUp makes the same change of the
# screen); a picture of light rows (a label and a bar); then the undo memory,
# the drawing's memory and load and save against the rows.
tall() {
  local out
  count() {
    out=$(mktemp)
    local keys
    keys=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" "$bin/kelip_bench_tall" count "$@" 2>/dev/null)
    awk -v k="$keys" '/^totals:/ { split(k, p, " "); printf "%.0f %.1f\n", $2 / p[1], p[2] / p[1] }' "$out"
    rm -f "$out"
  }
  local a b
  for what in typed move; do
    a=$(count 24 "$what" light) b=$(count 2000 "$what" light)
    [ -n "$a" ] && [ -n "$b" ] || return 1
    awk -v a="$a" -v b="$b" -v w="$what" 'BEGIN { split(a, x, " "); split(b, y, " ")
      name = w == "typed" ? "a typed character" : "a cursor move"
      printf "| Tall drawing, %s: instructions 24 rows / 2,000 rows (2,000 ÷ 24) | %d / %d (%.2f) | | | | | | |\n", name, x[1], y[1], y[1] / x[1]
      printf "| Tall drawing, %s: terminal bytes 24 rows / 2,000 rows | %.1f / %.1f | | | | | | |\n", name, x[2], y[2] }'
  done
  a=$(count 24 scroll light) b=$(count 2000 step light)
  [ -n "$a" ] && [ -n "$b" ] || return 1
  awk -v a="$a" -v b="$b" 'BEGIN { split(a, x, " "); split(b, y, " ")
    printf "| Tall drawing, a window step on 2,000 rows ÷ CTRL-PgUp on 24: instructions | %d / %d (%.2f) | | | | | | |\n", y[1], x[1], y[1] / x[1]
    printf "| Tall drawing, a window step on 2,000 rows: terminal bytes (light rows) | %.1f | | | | | | |\n", y[2] }'
  local loads=()
  for rows in 1000 2000; do
    out=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" "$bin/kelip_bench_tall" load "$rows" >/dev/null 2>&1
    loads+=("$(awk '/^totals:/ { print $2 }' "$out")")
    rm -f "$out"
  done
  [ -n "${loads[0]}" ] && [ -n "${loads[1]}" ] || return 1
  awk -v a="${loads[0]}" -v b="${loads[1]}" 'BEGIN {
    printf "| Loading 2,000 rows of Ansi ÷ 1,000 rows: instructions | %d / %d (%.2f) | | | | | | |\n", b, a, b / a }'
  "$bin/kelip_bench_tall" table
}

# The Renderer alone on each full-picture frame (the whole-picture commands
# and each dialog's opening and return over a full picture), under callgrind,
# its counters dumped after each frame.
frame_instructions() {
  local dir
  dir=$(mktemp -d)
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$dir/out" "$bin/kelip_bench_callgrind" --frames \
    >/dev/null 2>&1 || { rm -rf "$dir"; return 1; }
  local f
  for f in $(ls "$dir"/out.* | sort -V); do
    awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); what = $0 }
      /^summary:/ { n = $2 }
      END { if (what != "" && n > 0) printf "| Callgrind instructions, the Renderer alone, full picture: %s | %.0f | | | | | | |\n", what, n }' "$f"
  done
  rm -rf "$dir"
}

header="| Measure | KELIP | KELIP at 9,600 / 56,000 baud | ncurses (KELIP ÷ it) | termbox (KELIP ÷ it) | full redraw (KELIP ÷ it) | simple strategy (KELIP ÷ it) | best seen (KELIP ÷ it) | floor (KELIP ÷ it) |"
echo "$header" | tee -a "$table"
echo "|---|---|---|---|---|---|---|---|---|" | tee -a "$table"
rows "terminal bytes" "$bin/kelip_bench_bytes"
rows "time per key" key_timings
rows "instructions per key, in-memory backend" instructions ""
rows "instructions per key, with the Renderer" instructions --renderer
rows "reading" reading
rows "listing 1,500 and 20,000 files" listing
rows "undo history memory" "$bin/kelip_bench_undo_memory"
rows "start-up, paste and title in a pty" "$bin/kelip_bench_startup" build/bench/kelip 30
rows "KELIP beside mg, nano and vim in a pty" "$bin/kelip_bench_editors" build/bench/kelip 30
rows "instructions per full-picture frame" frame_instructions
rows "batch conversion" batch
rows "tall drawings" tall

# The goals, each as a ratio from the rows above.
goals=$(awk -F'|' '
  function ratio(cell) { if (match(cell, /\(([0-9.]+)\)/)) return substr(cell, RSTART + 1, RLENGTH - 2) + 0; return -1 }
  /^\| Terminal bytes/ {
    n = ratio($5); t = ratio($6); name = $2; gsub(/^ +| +$/, "", name)
    if (n > worstN) { worstN = n; rowN = name }
    if (t > worstT) { worstT = t; rowT = name }
  }
  /^\| Terminal bytes/ {
    f = ratio($10); name = $2; gsub(/^ +| +$/, "", name)
    if (f > worstF) { worstF = f; rowF = name }
  }
  /^\| Terminal bytes, whole session \(/ { best = ratio($9) }
  /^\| Paste of 10,000 bytes at once, real program/ { paste = $3 + 0 }
  /^\| Paste of 10,000 bytes at once into vim/ { vimPaste = $3 + 0 }
  /^\| Callgrind instructions per typed character, real program/ { typedI = ratio($3); typedN = $3 + 0 }
  /^\| Callgrind instructions, the Renderer alone, full picture: (picture scroll|back from the dialog|the picture back)/ {
    n = $3 + 0; name = $2; gsub(/^ +| +$/, "", name)
    if (n > worstFrame) { worstFrame = n; rowFrame = name }
  }
  /^\| Batch conversion: system calls per file/ { calls = $3 + 0 }
  /^\| Callgrind instructions per cursor move/ { moveI = ratio($3) }
  /^\| CPU time per typed character in a pty/ { typedT = ratio($3) }
  /^\| CPU time per cursor move/ { moveT = ratio($3) }
  /^\| Start-up: exec to first output, side by side/ { exec = ratio($3) }
  /^\| Batch conversion of 4,000 files \(/ { linear = ratio($3) }
  /^\| Batch conversion of 4,000 files beside ansifilter/ { ansifilter = ratio($3) }
  /^\| --print bytes/ { print_ = ratio($3) }
  /^\| Title screen running, real program in a pty: share of a core/ { core = ratio($3) }
  /^\| Title screen running: wake-ups/ { wake = ratio($3) }
  /^\| Listing a directory of 1,500 files/ { small = $3 + 0 }
  /^\| Listing a directory of 20,000 files/ { large = $3 + 0 }
  END {
    printf "| Goal: every bytes row at or below ncurses: the highest KELIP ÷ ncurses (%s) | %.2f | | | | | | |\n", rowN, worstN
    printf "| Goal: every bytes row at or below termbox: the highest KELIP ÷ termbox (%s) | %.2f | | | | | | |\n", rowT, worstT
    printf "| Goal: whole session ≤ 1.05 × best seen per frame: KELIP ÷ best seen | %.2f | | | | | | |\n", best
    printf "| Goal: every bytes row ≤ 1.05 × the floor: the highest KELIP ÷ floor (%s) | %.2f | | | | | | |\n", rowF, worstF
    if (vimPaste > 0) printf "| Goal: a 10,000-byte paste in fewer bytes than vim, measured: KELIP ÷ vim | %.2f | | | | | | |\n", paste / vimPaste
    else printf "| Goal: a 10,000-byte paste in fewer bytes than vim: vim not installed, KELIP ÷ 4,017 | %.2f | | | | | | |\n", paste / 4017
    printf "| Goal: instructions per typed character ≤ mg'"'"'s (callgrind, pty): KELIP ÷ mg | %.2f | | | | | | |\n", typedI
    printf "| Goal: instructions per typed character ≤ 7,000 (callgrind, pty): KELIP ÷ 7,000 | %.2f | | | | | | |\n", typedN / 7000
    printf "| Goal: instructions per cursor move ≤ mg'"'"'s (callgrind, pty): KELIP ÷ mg | %.2f | | | | | | |\n", moveI
    printf "| Goal: a full-picture scroll or a dialog'"'"'s return ≤ 400,000 instructions: the highest (%s) ÷ 400,000 | %.2f | | | | | | |\n", rowFrame, worstFrame / 400000
    printf "| Goal: batch conversion ≤ 12 system calls per file: KELIP'"'"'s ÷ 12 | %.2f | | | | | | |\n", calls / 12
    printf "| Goal: CPU time per typed character ≤ mg'"'"'s (pty): KELIP ÷ mg | %.2f | | | | | | |\n", typedT
    printf "| Goal: CPU time per cursor move ≤ mg'"'"'s (pty): KELIP ÷ mg | %.2f | | | | | | |\n", moveT
    printf "| Goal: exec to first output ≤ nano'"'"'s: KELIP ÷ nano | %.2f | | | | | | |\n", exec
    printf "| Goal: batch conversion linear, 4,000 files ≤ 4.4 × 1,000: time for 4,000 ÷ time for 1,000 | %.2f | | | | | | |\n", linear
    if (ansifilter > 0) printf "| Goal: 4,000 files ≤ ansifilter'"'"'s time: KELIP ÷ ansifilter | %.2f | | | | | | |\n", ansifilter
    printf "| Goal: --print bytes ≤ 1.05 × its floor: KELIP ÷ floor | %.2f | | | | | | |\n", print_
    printf "| Goal: the title under 1%% of a core: share ÷ 1%% | %.2f | | | | | | |\n", core
    printf "| Goal: the title under 100 wake-ups a second: wake-ups ÷ 100 | %.2f | | | | | | |\n", wake
    if (small > 0 && large > 0) printf "| Goal: listing 20,000 files ≤ 2 × listing 1,500: time for 20,000 ÷ time for 1,500 | %.2f | | | | | | |\n", large / small
    else { print "bench/run.sh: could not measure: the listing goal" > "/dev/stderr"; exit 1 }
  }' "$table")
printf '%s\n' "$goals" | tee -a "$table"

if [ "$readme" = 1 ]; then
  cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
  os=$(. /etc/os-release && echo "$PRETTY_NAME")
  compiler=$(c++ --version | head -1)
  scratch=${TMPDIR:-/tmp}
  scratchfs=$(df -T "$scratch" | awk 'NR == 2 { print $2 }')
  stamp="Measured by bench/run.sh on $(date -u '+%-d %B %Y, %H:%M UTC') on $cpu ($(nproc) threads), $os, Linux $(uname -r), $compiler, Release build; the scratch files (batch, listing, editors) on $scratchfs ($scratch). Each bracketed figure is KELIP's divided by the one its column or its row names."
  awk -v stamp="$stamp" -v table="$table" '
    /<!-- bench-table-start -->/ { print; print ""; print stamp; print ""; while ((getline line < table) > 0) print line; print ""; skip = 1; next }
    /<!-- bench-table-end -->/ { skip = 0 }
    !skip { print }' README.md >README.md.new
  mv README.md.new README.md
  echo "README.md: the Performance table replaced" >&2
fi
