#!/usr/bin/env bash
# Cross-builds Ludoria for Windows with MinGW-w64 and tests it under Wine:
# the 32-bit program (the deliverable) is built, packaged and inspected; the
# same sources built for x86-64 run the engine and window tests, since this
# kernel cannot execute 32-bit x86 code. Run the end-to-end suite alone with
# /usr/bin/python3 tests/windows/test_windows_e2e.py build-win-x86_64
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
deadline() { timeout --kill-after=30 "$@"; }

for arch in i686 x86_64; do
  dir=build-win-$arch
  testing=OFF
  [ "$arch" = x86_64 ] && testing=ON
  deadline 600 cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=$testing -DLUDORIA_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  deadline 1800 cmake --build "$dir" -j "$jobs"
done

echo "--- the 32-bit program"
(cd build-win-i686 && deadline 300 cpack -G ZIP >/dev/null)
zip=build-win-i686/Ludoria-1.0.0.0-win32.zip
unzip -l "$zip"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
ls -l "$scratch/ludoria.exe"
deadline 120 /usr/bin/python3 tests/packaging/check_windows_resources.py --exe "$scratch/ludoria.exe" \
  i686-w64-mingw32-objdump

echo "--- engine and window tests under Wine"
deadline 1800 /usr/bin/python3 tests/windows/wine.py build-win-x86_64/wineprefix \
  build-win-x86_64/engine/engine_tests.exe build-win-x86_64/tests/window/dice_form_test.exe
echo "--- the window at 96, 120 and 144 pixels per inch"
deadline 900 /usr/bin/python3 tests/windows/wine.py build-win-x86_64/wineprefix \
  --densities 96,120,144 build-win-x86_64/tests/window/density_test.exe

echo "--- end to end under Wine: the real ludoria.exe, X input, a probe process"
deadline 1800 /usr/bin/python3 tests/windows/test_windows_e2e.py build-win-x86_64
