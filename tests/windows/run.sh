#!/usr/bin/env bash
# Cross-builds Ludoria for Windows with MinGW-w64 and tests it under Wine: the
# 32-bit program (the deliverable) is built, zipped, packed into an installer
# and inspected, and the installer is installed, upgraded and removed under
# Wine. Then the engine, window and end-to-end tests run under Wine on the
# 32-bit build, and end to end on the ludoria.exe taken out of the zip:
# - natively where this host's kernel runs 32-bit code;
# - where it refuses it, through qemu-i386 in a namespace of the tests' own
#   (tests/windows/i386/run-emulated.sh): only the 32-bit program is
#   emulated, and the x86-64 build is tested natively besides;
# - where neither can be had, on the x86-64 build alone, with one line saying so.
# Run the end-to-end suite alone with
# /usr/bin/python3 -m tests.windows.test_windows_e2e BUILD_DIR [--exe LUDORIA.EXE]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
deadline() { timeout --kill-after=30 "$@"; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

echo "--- how this host runs 32-bit programs, checked against known answers"
deadline 300 bash tests/windows/i386/check-probe.sh
how=$(bash tests/windows/i386/how.sh)
build=$(bash tests/windows/tested-build.sh)
case $how in
  native) echo "The 32-bit program runs natively here." ;;
  emulated) echo "This host's kernel runs no 32-bit code: the 32-bit program runs through qemu-i386 in a namespace of the tests' own, the rest of Wine natively." ;;
  none) echo "This host's kernel runs no 32-bit code, and no emulation can be had: the x86-64 build of the same sources stands in for the 32-bit program under Wine." ;;
esac
if [ "$how" != none ]; then
  [ -x /usr/lib/wine/wine ] || { echo "32-bit Wine (wine32:i386) is missing" >&2; exit 1; }
fi
# The 32-bit program's tests, and under emulation the x86-64 build's too.
in32=()
[ "$how" = emulated ] && in32=(bash tests/windows/i386/run-emulated.sh)

for arch in i686 x86_64; do
  dir=build-win-$arch
  testing=OFF
  { [ "$dir" = "$build" ] || [ "$how" != native ]; } && testing=ON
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
shipped=build-win-i686/shipped  # the program as the zip ships it
rm -rf "$shipped"
unzip -q "$zip" -d "$shipped"
exe=$(echo "$PWD/$shipped"/Ludoria-*/ludoria.exe)
ls -l "$exe"
deadline 120 /usr/bin/python3 tests/packaging/check_windows_resources.py --exe "$exe" i686-w64-mingw32-objdump
deadline 120 /usr/bin/python3 tests/packaging/check_windows_hardening.py i686-w64-mingw32-objdump \
  "$exe" build-win-i686/app/ludoria.exe
deadline 120 /usr/bin/python3 tests/packaging/check_windows_hardening.py x86_64-w64-mingw32-objdump \
  build-win-x86_64/app/ludoria.exe build-win-x86_64/app/ludoria.exe
deadline 900 /usr/bin/python3 -m tests.windows.test_msi build-win-i686

# Under Wine, and more so under emulation on two busy cores, a probe's answer
# can take seconds: each wait of the suites gets a minute before it fails.
# (The Total once unreadable for that whole minute was no slowness: the
# emulated program had died; see READERS_ON in test_windows_e2e.py.)
export LUDORIA_WAIT_SECONDS=${LUDORIA_WAIT_SECONDS:-60}

# The suites, on one build: engine, window, densities, end to end.
windows_suites() {  # BUILD [COMMAND PREFIX...] [-- END-TO-END ARGS...]
  local dir=$1
  shift
  local prefix=() e2e=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do prefix+=("$1"); shift; done
  [ $# -gt 0 ] && { shift; e2e=("$@"); }
  echo "--- engine and window tests under Wine ($dir)"
  deadline 1800 "${prefix[@]}" /usr/bin/python3 -m tests.windows.wine "$dir/wineprefix" \
    "$dir/engine/engine_tests.exe" "$dir/tests/in_process/dice_form_test.exe"
  echo "--- the window at 96, 120, 144 and 192 pixels per inch ($dir)"
  deadline 900 "${prefix[@]}" /usr/bin/python3 -m tests.windows.wine "$dir/wineprefix" \
    --densities 96,120,144,192 "$dir/tests/in_process/density_test.exe"
  echo "--- end to end under Wine: the real ludoria.exe, X input, a probe process (${e2e[*]:-$dir})"
  deadline 1800 "${prefix[@]}" /usr/bin/python3 -m tests.windows.test_windows_e2e "${e2e[@]:-$dir}"
}

case $how in
  native) windows_suites build-win-i686 -- build-win-i686 --exe "$exe" ;;
  # The probe that reads the window is the x86-64 build's: native, as the driver.
  emulated)
    windows_suites build-win-i686 "${in32[@]}" -- build-win-x86_64 --exe "$exe"
    windows_suites build-win-x86_64 ;;
  none) windows_suites build-win-x86_64 ;;
esac
