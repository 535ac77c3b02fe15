#!/usr/bin/env bash
# Installs the page's test-only tools (axe-core, from npm, at the version and
# checksum package-lock.json pins) into AREA, unless they are there already
# at that pin. The page suites' CTest fixture: run once before them.
# Usage: install.sh AREA
set -euo pipefail
area=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$area"
if ! cmp -s "$here/package-lock.json" "$area/package-lock.json" || [ ! -f "$area/node_modules/axe-core/axe.min.js" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$area/"
  # npm's cache and settings in the build area too, never in the home folder;
  # no package's install scripts run.
  (cd "$area" && npm_config_cache="$area/npm-cache" npm_config_userconfig="$area/npmrc" \
    npm_config_update_notifier=false npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
test -f "$area/node_modules/axe-core/axe.min.js"
