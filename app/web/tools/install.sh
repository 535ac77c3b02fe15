#!/usr/bin/env bash
# Installs the page's build-time tool, the closure compiler (from npm, at the
# version and checksum package-lock.json pins), into AREA, unless it is there
# already at that pin. Once installed, the page builds offline; without it
# the page builds with its script unshrunk (app/web/CMakeLists.txt).
# Usage: install.sh AREA   (the build's default: build-tools/web in the checkout)
set -euo pipefail
area=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
compiler=node_modules/google-closure-compiler-linux/compiler
mkdir -p "$area"
if ! cmp -s "$here/package-lock.json" "$area/package-lock.json" || [ ! -x "$area/$compiler" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$area/"
  # npm's cache and settings in the area too, never in the home folder; no
  # package's install scripts run.
  (cd "$area" && npm_config_cache="$area/npm-cache" npm_config_userconfig="$area/npmrc" \
    npm_config_update_notifier=false npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
"$area/$compiler" --version >/dev/null
