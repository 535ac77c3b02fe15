#!/usr/bin/env bash
# Builds every artifact twice, from two clones of this checkout's last commit
# in two folders of different names and depths, with one SOURCE_DATE_EPOCH,
# and compares them byte for byte: the Linux program, the Debian package, the
# 32-bit exe, the zip and the installer, the page's WebAssembly and its zip. Fails naming each one that differs.
# Usage: check_reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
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
  # The presets' builds, without their tests.
  local preset
  for preset in linux windows-i686 web; do
    # The page's script shrunk by the checkout's closure compiler, where installed.
    local tools=()
    if [ "$preset" = web ]; then tools=(-DLUDORIA_CLOSURE_COMPILER="$closure"); fi
    run 600 cmake --preset "$preset" -DBUILD_TESTING=OFF -DLUDORIA_BENCH=OFF "${tools[@]}"
    run 1800 cmake --build --preset "$preset"
  done
  (cd build && run 300 cpack -G DEB)
  (cd build-win-i686 && run 300 cpack -G ZIP)
  run 300 cmake --build build-win-i686 --target msi
  (cd build-wasm && run 300 cpack -G ZIP)
}

# What it builds is the last commit: say so where the work tree holds more.
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "note: uncommitted changes are not built here; this compares builds of the last commit, $(git rev-parse --short HEAD)"
fi
first=$scratch/a second=$scratch/another-folder/ludoria-again
closure=$(pwd -P)/build-tools/web/node_modules/google-closure-compiler-linux/compiler
(build_all "$first")
(build_all "$second")
# Named as the first build named them: the version is CMake's alone, and
# the package's also names the release it was built on (+deb12, +deb13).
artifacts=(build/app/ludoria build-win-i686/app/ludoria.exe build-wasm/web/index.html)
for pattern in build/ludoria_*+deb[0-9]*_amd64.deb build-win-i686/Ludoria-*-win32.zip build-win-i686/Ludoria-*-win32.msi \
    build-wasm/Ludoria-*-web.zip; do
  found=("$first"/$pattern)
  [ -f "${found[0]}" ] || { echo "the first build made no $pattern" >&2; exit 1; }
  artifacts+=("${found[0]#"$first"/}")
done
bash tests/packaging/compare_artifacts.sh "$first" "$second" "${artifacts[@]}"
echo "every artifact built twice, from two folders, is byte for byte the same"
