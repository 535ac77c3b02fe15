#!/usr/bin/env bash
# Installs what is missing, builds Ludoria and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
source scripts/common.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
cmake --build build -j "$(nproc)" --target ludoria
exec build/app/ludoria
