#!/usr/bin/env bash
# Cross-builds Ludoria for Windows with MinGW-w64 and tests it under Wine:
# the 32-bit program (the deliverable) is built, zipped, packed into an
# installer and inspected, and the installer is installed, upgraded and
# removed under Wine. The same sources built for x86-64 run the engine,
# window and end-to-end tests: this machine's kernel has its 32-bit
# emulation turned off ("IA-32 emulation off: the host runs 64-bit user code
# only", in dmesg), so no 32-bit program, 32-bit Wine included, can start here.
# Run the end-to-end suite alone with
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

echo "--- the 32-bit program: the zip and the installer"
(cd build-win-i686 && deadline 300 cpack -G ZIP >/dev/null)
deadline 300 cmake --build build-win-i686 --target msi
zip=build-win-i686/Ludoria-1.0.0.0-win32.zip
unzip -l "$zip"
ls -l build-win-i686/Ludoria-1.0.0.0-win32.msi
deadline 120 /usr/bin/python3 tests/packaging/check_windows_zip.py "$zip"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
exe=$(echo "$scratch"/Ludoria-*/ludoria.exe)
ls -l "$exe"
deadline 120 /usr/bin/python3 tests/packaging/check_windows_resources.py --exe "$exe" i686-w64-mingw32-objdump
deadline 900 /usr/bin/python3 tests/windows/test_msi.py build-win-i686

echo "--- engine and window tests under Wine"
deadline 1800 /usr/bin/python3 tests/windows/wine.py build-win-x86_64/wineprefix \
  build-win-x86_64/engine/engine_tests.exe build-win-x86_64/tests/window/dice_form_test.exe
echo "--- the window at 96, 120 and 144 pixels per inch"
deadline 900 /usr/bin/python3 tests/windows/wine.py build-win-x86_64/wineprefix \
  --densities 96,120,144 build-win-x86_64/tests/window/density_test.exe

echo "--- end to end under Wine: the real ludoria.exe, X input, a probe process"
deadline 1800 /usr/bin/python3 tests/windows/test_windows_e2e.py build-win-x86_64
