#!/usr/bin/env bash
# Builds Ludoria for the browser and serves it on a loopback address, printing
# the URL to open. Installs what is missing first (Emscripten, and the closure
# compiler that shrinks the page's script).
# Usage: serve-web.sh [PORT]   (default: any free port)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
source scripts/common.sh
deadline 600 bash app/web/tools/install.sh build-tools/web
emcmake cmake -S . -B build-web -G Ninja -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF >/dev/null
cmake --build build-web
echo "Ludoria for the browser, in build-web/web/; Ctrl+C stops the server. Open:"
exec python3 scripts/web_server.py build-web/web --port "${1:-0}"
