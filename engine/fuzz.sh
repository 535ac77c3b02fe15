#!/usr/bin/env bash
# Fuzzes the engine from the committed seeds and past findings.
# Usage: fuzz.sh BUILD_DIR [SECONDS [libFuzzer options]]   (SECONDS: FUZZ_SECONDS, else 60)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=${2:-${FUZZ_SECONDS:-60}}
shift $(($# < 2 ? $# : 2))
mkdir -p "$build/corpus"
# -timeout bounds a single input; the outer timeout bounds the whole run.
timeout --kill-after=30 $((seconds + 300)) \
  "$build/engine/roll_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$build/" -dict=engine/roll_fuzzer.dict "$@" \
  "$build/corpus" engine/fuzz_seeds engine/fuzz_regressions 2>&1 | tail -n 14
exit "${PIPESTATUS[0]}"
