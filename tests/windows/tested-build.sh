#!/usr/bin/env bash
# Prints the Windows build folder that the tests run on: the 32-bit program
# (the deliverable) where this host runs 32-bit code, else the x86-64 build
# of the same sources. Usage: tested-build.sh
set -euo pipefail
if bash "$(dirname "$0")/../../scripts/host-runs-i386.sh"; then
  echo build-win-i686
else
  echo build-win-x86_64
fi
