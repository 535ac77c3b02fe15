#!/usr/bin/env bash
# Runs every test of Ludoria from a fresh clone: installs what is missing,
# builds, runs CTest (engine, window, end-to-end, memcheck and packaging
# tests), runs the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes the engine for a bounded time, and runs
# the benchmarks once in quick mode; builds the page for the browser and tests
# it in headless Chromium; cross-builds the Windows program and tests it under
# Wine. Every step has a deadline.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }
# A step that overruns its deadline is killed and fails the run.
deadline() { timeout --kill-after=30 "$@"; }

step "Installing what is missing"
deadline 1800 bash scripts/install-deps.sh test
# Dates inside the artifacts (the changelog, the manual page, the installer)
# are the last commit's, so that every build of one commit is the same.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

# Tests keep to their own folders: whatever appears in the home folder from
# here on (outside this checkout) is reported at the end, and fails the run.
home_mark=$(mktemp)
trap 'rm -f "$home_mark"' EXIT

step "Build and test"
deadline 600 cmake -S . -B build -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=ON -DLUDORIA_BENCH=ON
deadline 1800 cmake --build build -j "$jobs"
deadline 1800 ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900

step "Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
deadline 600 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLUDORIA_SANITIZE=address,undefined -DLUDORIA_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
deadline 1800 cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  deadline 1800 ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 \
  -LE 'e2e|packaging|memcheck'

step "Fuzzing the engine for ${FUZZ_SECONDS} s"
CXX=clang++ deadline 600 cmake -S . -B build-fuzz -G Ninja -DLUDORIA_FUZZ=ON -DLUDORIA_GUI=OFF \
  -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
deadline 1800 cmake --build build-fuzz -j "$jobs"
bash engine/fuzz.sh build-fuzz "$FUZZ_SECONDS"

step "The page: the engine on WebAssembly (a 32-bit machine on every host) under Node, the page in headless Chromium"
# Emscripten's tools need Debian's acorn, which a Node from elsewhere does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
deadline 600 emcmake cmake -S . -B build-wasm -G Ninja -DLUDORIA_GUI=ON -DLUDORIA_BENCH=OFF -DBUILD_TESTING=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
deadline 1800 cmake --build build-wasm -j "$jobs"
deadline 300 node build-wasm/engine/engine_tests.js
deadline 1800 ctest --test-dir build-wasm --output-on-failure --timeout 900
(cd build-wasm && deadline 300 cpack -G ZIP >/dev/null)
deadline 120 /usr/bin/python3 tests/packaging/check_web_zip.py "$(ls build-wasm/Ludoria-*-web.zip)" build-wasm/web

step "Windows: cross-build, package, inspect, and test under Wine"
deadline 3600 bash tests/windows/run.sh

step "Reproducible artifacts: each built twice, from two folders, and compared"
deadline 3600 bash tests/packaging/check_reproducible.sh

step "Benchmarks, once in quick mode, to prove they run (no thresholds)"
deadline 300 build/bench/roll_benchmark --benchmark_min_time=0.01
# Measured where it runs natively: emulation would measure qemu.
deadline 900 /usr/bin/python3 -m bench.performance build --quick --windows "$(bash tests/windows/tested-build.sh --native)" \
  --web build-wasm/web

step "Nothing written into the home folder"
bash scripts/home-untouched.sh "$home_mark" .
