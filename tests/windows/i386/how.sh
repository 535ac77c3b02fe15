#!/usr/bin/env bash
# Prints how this host runs 32-bit x86 programs, for the Windows tests:
#   native    its kernel runs them (scripts/host-runs-i386.sh);
#   emulated  it does not, but run-emulated.sh can have qemu run them;
#   none      neither: the x86-64 build stands in for the 32-bit one.
# Usage: how.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if bash "$here/../../../scripts/host-runs-i386.sh"; then
  echo native
elif [ -x /usr/bin/qemu-i386-static ] && bash "$here/run-emulated.sh" --check 2>/dev/null; then
  echo emulated
else
  echo none
fi
