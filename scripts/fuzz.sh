#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its seed corpus.
# Usage: scripts/fuzz.sh [seconds-per-target] [targets at once] [target...]
# Defaults: 30 seconds, 2 at once, every target. New inputs the fuzzer finds
# go to build-fuzz/corpus/<target>/ (kept between runs); the seeds in
# fuzz/corpus/ are only read. A finding stops with a non-zero status and
# leaves its input as build-fuzz/crash-* (or leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
AT_ONCE="${2:-2}"
shift $(( $# > 2 ? 2 : $# )) || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(save settings calc prefs_window side_files export)

mkdir -p build-fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRF_FUZZ=ON \
  -DRF_BUILD_TESTS=OFF -DRF_BUILD_BENCH=OFF > build-fuzz/configure.log
cmake --build build-fuzz --target fuzz -j "$(nproc)"

export RF_ASSET_DIR="$PWD/assets"
export ASAN_OPTIONS=detect_leaks=1
run() {
  local t="$1" dir="build-fuzz/corpus/$1"
  mkdir -p "$dir"
  (cd build-fuzz && "fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len=16384 -timeout=30 \
     -print_final_stats=1 "corpus/$t" "../fuzz/corpus/$t" > "fuzz-$t.log" 2>&1) \
    && echo "fuzz_$t: $(grep -E '^#[0-9]+.*DONE' "build-fuzz/fuzz-$t.log" | tail -1)" \
    || { echo "fuzz_$t: FINDING, see build-fuzz/fuzz-$t.log"; tail -40 "build-fuzz/fuzz-$t.log"; return 1; }
}

status=0
pids=()
for t in "${TARGETS[@]}"; do
  run "$t" & pids+=($!)
  if [ ${#pids[@]} -ge "$AT_ONCE" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
