#!/usr/bin/env bash
# Runs every test of Ludoria from a fresh clone: installs what is missing,
# builds, runs CTest (engine, window, end-to-end, memcheck and packaging
# tests), runs the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes the engine for a bounded time, and runs
# the benchmarks once in quick mode.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }

step "Installing what is missing"
bash scripts/install-deps.sh

step "Build and test"
cmake -S . -B build -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

step "Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLUDORIA_SANITIZE=address,undefined -DLUDORIA_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE 'e2e|packaging|memcheck'

step "Fuzzing the engine for ${FUZZ_SECONDS} s"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DLUDORIA_FUZZ=ON -DLUDORIA_GUI=OFF \
  -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
mkdir -p build-fuzz/corpus
build-fuzz/engine/roll_fuzzer -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
  -dict=engine/roll_fuzzer.dict build-fuzz/corpus engine/fuzz_regressions 2>&1 | tail -n 12

step "Benchmarks, once in quick mode, to prove they run (no thresholds)"
build/bench/roll_benchmark --benchmark_min_time=0.01
/usr/bin/python3 scripts/performance.py build --quick
