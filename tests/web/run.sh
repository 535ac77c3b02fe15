#!/usr/bin/env bash
# Runs the page's end-to-end suite: installs the test-only tools (axe-core,
# from npm, at the version and checksum tools/package-lock.json pins) into
# the build area, then plays the suite against SITE in headless Chromium.
# Usage: run.sh SITE BUILD_AREA [unittest arguments]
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
exec timeout --kill-after=30 840 /usr/bin/python3 -m tests.web.test_web_e2e "$site" "$@"
