#!/usr/bin/env bash
# Whether a program is hardened as Debian builds its own (hardening-check),
# asked only what its build's type can give. Usage: check_hardened.sh BUILD_DIR PROGRAM
set -euo pipefail
build=$1 program=$2
# Debian 12's C start files carry no control-flow-protection note, so no
# program built on it can: not asked.
not_asked=(--nocfprotection)
# FORTIFY works only where the compiler optimises, which a Debug build does
# not: there its checked functions cannot be asked for, and this says so.
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$type" = Debug ]; then
  echo "a Debug build is not optimised: FORTIFY's checked functions are not asked for"
  not_asked+=(--nofortify)
fi
# Branch protection (BTI, PAC) is an arm64 feature, which Debian 13's
# hardening-check asks for on every architecture: none other can have it.
if [ "$(dpkg --print-architecture)" != arm64 ] && [[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
  not_asked+=(--nobranchprotection)
fi
hardening-check "${not_asked[@]}" "$program"
