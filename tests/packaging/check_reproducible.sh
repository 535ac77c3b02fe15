#!/usr/bin/env bash
# Builds every artifact twice, from two clones of this checkout's last commit
# in two folders of different names and depths, with one SOURCE_DATE_EPOCH,
# and compares them byte for byte: the Linux program, the Debian package, the
# 32-bit exe, the zip and the installer, the page's WebAssembly and its zip. Fails naming each one that differs.
# Usage: check_reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
deadline() { timeout --kill-after=30 "$@"; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
jobs=$(nproc)
# Emscripten's tools need Debian's acorn, which a Node from elsewhere does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Inside this checkout's build area, as every other build of the test run.
scratch=$(pwd -P)/build-reproducible
rm -rf "$scratch" && mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT

# Each step's output goes to the build's log; a step that fails prints its
# command and the log's end, so that a failure says what it was.
run() {
  if ! deadline "$@" >>"$log" 2>&1; then
    echo "FAILED in $(pwd): $*" >&2
    tail -n 60 "$log" >&2
    exit 1
  fi
}

build_all() {
  log=$scratch/$(basename "$1").log
  run 300 git clone -q --no-hardlinks . "$1"
  cd "$1"
  run 600 cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
  run 1800 cmake --build build -j "$jobs"
  (cd build && run 300 cpack -G DEB)
  run 600 cmake -S . -B build-win-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
  run 1800 cmake --build build-win-i686 -j "$jobs"
  (cd build-win-i686 && run 300 cpack -G ZIP)
  run 300 cmake --build build-win-i686 --target msi
  run 600 emcmake cmake -S . -B build-web -G Ninja -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF
  run 1800 cmake --build build-web -j "$jobs"
  (cd build-web && run 300 cpack -G ZIP)
}

# What it builds is the last commit: say so where the work tree holds more.
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "note: uncommitted changes are not built here; this compares builds of the last commit, $(git rev-parse --short HEAD)"
fi
first=$scratch/a second=$scratch/another-folder/ludoria-again
(build_all "$first")
(build_all "$second")
bash tests/packaging/compare_artifacts.sh "$first" "$second" build/app/ludoria build/ludoria_1.0.0.0_amd64.deb \
  build-win-i686/app/ludoria.exe build-win-i686/Ludoria-1.0.0.0-win32.zip build-win-i686/Ludoria-1.0.0.0-win32.msi \
  build-web/web/ludoria.wasm build-web/Ludoria-1.0.0.0-web.zip
echo "every artifact built twice, from two folders, is byte for byte the same"
