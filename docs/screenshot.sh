#!/usr/bin/env bash
# Regenerates docs/screenshot.png from a build. Usage: screenshot.sh [EXECUTABLE]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/app/ludoria}")
exec dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
  -m docs.screenshot "$exe" docs/screenshot.png 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry' >&2)
