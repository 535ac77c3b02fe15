#!/usr/bin/env bash
# Runs every test of Ludoria from a fresh clone: installs what is missing,
# then each build's workflow (CMakePresets.json: configure, build, CTest), and
# last the checks that span builds. Every step has a deadline.
#   linux           engine, window, end-to-end, reader, memcheck and packaging tests
#   linux-asan      the same but end-to-end under AddressSanitizer and UBSan
#   linux-fuzz      the engine fuzzed for FUZZ_SECONDS (60)
#   web             the engine under Node; the page in Chromium, WebKit and Firefox; the web zip
#   windows-x86_64, windows-i686   cross-built, the downloads checked, tested under Wine
# then the Linux program, the page and the Windows builds tested on Debian 13 in a root
# of its own (the package built there installed by apt and started on a clean one),
# One suite alone: ctest --preset PRESET -L LABEL (ctest --preset PRESET -N is the map).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

step() { printf '\n=== %s\n' "$*"; }

step "Installing what is missing"
deadline 1800 bash scripts/install-deps.sh test
# The page's build-time tool (npm, pinned), where the web build finds it.
deadline 600 bash app/web/tools/install.sh build-tools/web

# Tests keep to their own folders: whatever appears in the home folder from
# here on (outside this checkout) is reported at the end, and fails the run;
# so does whatever is left among the run's temporary files, kept in a folder
# of their own.
home_mark=$(mktemp)
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/ludoria-test-run.XXXXXX")
trap 'rm -f "$home_mark"; rm -rf "$run_tmp"' EXIT
export TMPDIR=$run_tmp

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# The 32-bit Windows build's end-to-end suite reads the emulated program with
# the x86-64 build's probe, so that build comes first.
for workflow in linux linux-asan linux-fuzz web windows-x86_64 windows-i686; do
  step "Workflow $workflow"
  deadline 3600 cmake --workflow --preset "$workflow"
done

step "Debian 13: a root of its own, the Linux program, the page and the Windows builds tested there"
deadline 3600 bash tests/debian13/run.sh

step "Reproducible artifacts: each built twice, from two folders, and compared"
deadline 3600 bash tests/packaging/check_reproducible.sh

step "Benchmarks, once in quick mode, to prove they run (no thresholds)"
deadline 300 build/bench/roll_benchmark --benchmark_min_time=0.01
# Measured where it runs natively: emulation would measure qemu.
deadline 900 /usr/bin/python3 -m bench.performance build --quick --windows "$(bash tests/windows/tested-build.sh --native)" \
  --web build-wasm/web
deadline 300 bash tests/web/own-session.sh /usr/bin/python3 -m bench.web_engines_start build-wasm/web --rounds 1

step "Nothing written into the home folder, nothing left among the temporary files"
status=0
bash scripts/home-untouched.sh "$home_mark" . || status=1
left=$(find "$run_tmp" -mindepth 1 -maxdepth 1 | sort)
if [ -n "$left" ]; then
  echo "the tests left $(wc -l <<<"$left") entries among their temporary files (the first 20):" >&2
  sed -n 1,20p <<<"$left" >&2
  status=1
else
  echo "nothing left among the temporary files"
fi
exit "$status"
