#!/usr/bin/env bash
# Runs the page's end-to-end suites: installs the test-only tools (axe-core,
# from npm, at the version and checksum tools/package-lock.json pins) into
# the build area, then plays the suite against SITE in headless Chromium and,
# given no unittest arguments, the phones' and tablets' suite (device
# emulation, by touch), the page in WebKit and in Firefox, and the
# screen-reader suite (AT-SPI and Orca) against Chromium shown on an X server
# of its own.
# Usage: run.sh SITE BUILD_AREA [unittest arguments for the headless suite]
set -euo pipefail
site=$(realpath "$1")
area=$(realpath -m "$2/tools")
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$area"
if ! cmp -s "$here/tools/package-lock.json" "$area/package-lock.json" || [ ! -f "$area/node_modules/axe-core/axe.min.js" ]; then
  cp "$here/tools/package.json" "$here/tools/package-lock.json" "$area/"
  # npm's cache and settings in the build area too, never in the home folder;
  # no package's install scripts run.
  (cd "$area" && npm_config_cache="$area/npm-cache" npm_config_userconfig="$area/npmrc" \
    npm_config_update_notifier=false timeout 300 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
export AXE="$area/node_modules/axe-core/axe.min.js"
cd "$here/../.."

status=0
timeout --kill-after=30 600 /usr/bin/python3 -m tests.web.test_web_e2e "$site" "$@" || status=$?
if [ $# -eq 0 ]; then
  # Phones and tablets: device emulation, driven by touch.
  timeout --kill-after=30 300 /usr/bin/python3 -m tests.web.test_web_touch "$site" || status=$?
  for engine in webkit firefox; do
    bash tests/web/own-session.sh timeout --kill-after=30 300 /usr/bin/python3 -m tests.web.test_web_engines "$engine" "$site" \
      || status=$?
  done
  # What a desktop screen reader is told: Chromium shown on an X server of
  # its own, its accessibility given to the session's bus.
  bash tests/web/own-session.sh timeout --kill-after=30 240 /usr/bin/python3 -W ignore::DeprecationWarning \
    -m tests.web.test_web_readers "$site" || status=$?
fi
exit "$status"
