#!/usr/bin/env bash
# Cross-builds Ludoria for Windows with MinGW-w64 and runs its suites under
# Wine: the two Windows workflows of CMakePresets.json, x86-64 first, whose
# probe reads the 32-bit program where that is emulated. What runs where is
# decided by how this host runs 32-bit code (tests/windows/CMakeLists.txt).
# One suite alone: ctest --preset windows-i686 -L LABEL.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
for workflow in windows-x86_64 windows-i686; do
  deadline 3600 cmake --workflow --preset "$workflow"
done
