#!/usr/bin/env bash
# Fails, listing them, when files appeared in the home folder after MARK was
# made (outside the checkout, which may live there). Tests keep to their own
# folders, so anything new is a test's leftover.
# Usage: home-untouched.sh MARK [CHECKOUT]
set -euo pipefail
mark=$1
checkout=$(cd "${2:-.}" && pwd -P)
found=$(mktemp)
trap 'rm -f "$found"' EXIT
# Written whole before it is read: a reader that stops early (head) would end
# find by SIGPIPE, which under pipefail fails the run with no word said.
if ! find "$HOME" -xdev \( -path "$checkout" -prune \) -o \( -type f -o -type l \) -newer "$mark" -print \
    >"$found" 2>/dev/null; then
  echo "could not read all of $HOME to look for what the tests wrote" >&2
  exit 1
fi
count=$(wc -l <"$found")
if [ "$count" -gt 0 ]; then
  echo "the tests wrote $count files into $HOME (the first 20):" >&2
  sed -n 1,20p "$found" >&2
  exit 1
fi
echo "nothing new under $HOME"
