#!/usr/bin/env bash
# Prints the Windows build folder that the tests run on: the 32-bit program
# (the deliverable) wherever this host can run 32-bit code, natively or
# emulated (i386/how.sh), else the x86-64 build of the same sources.
# With --native, the build that runs without emulation, for measurements.
# Usage: tested-build.sh [--native]
set -euo pipefail
how=$(bash "$(dirname "$0")/i386/how.sh")
if [ "$how" = native ] || { [ "$how" = emulated ] && [ "${1:-}" != --native ]; }; then
  echo build-win-i686
else
  echo build-win-x86_64
fi
