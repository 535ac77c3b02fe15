#!/usr/bin/env bash
# Installs what Ludoria needs on Debian 12 or 13, and nothing else: every
# name below is one both releases know (each its own default's version).
#   install-deps.sh run    building and running the program
#   install-deps.sh web    building the page for the browser
#   install-deps.sh test   both, plus every test and measurement
# Safe to run again: only missing packages are installed.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-liberation
)
# Building the page for the browser (scripts/serve-web.sh).
web_packages=(cmake ninja-build emscripten node-acorn python3)
test_packages=(
  # unit tests, benchmarks, sanitizers and the fuzzer
  libgtest-dev libbenchmark-dev clang libclang-rt-dev
  # what the package recommends, so that the tests see what its users have
  qt6-wayland
  # end-to-end: X server, window manager, accessibility bus, input and clock
  xvfb xauth openbox dbus dbus-x11 at-spi2-core python3-pyatspi python3-xlib faketime
  # end-to-end under Wayland: a wlroots compositor and GNOME's, headless,
  # the tests' own input client's libraries, a clipboard to paste from,
  # D-Bus from Python for mutter's remote desktop, and PipeWire with its
  # session manager and GStreamer's reader for mutter's screen cast
  sway mutter libwayland-dev libxkbcommon-dev wl-clipboard python3-dbus
  pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base gir1.2-gstreamer-1.0 python3-gi
  python3-numpy
  # a real screen reader, whose own log shows what it says
  orca
  fonts-dejavu-core
  # packaging: the Debian package and Debian's own checks of it, desktop
  # files, icons, Windows resources
  dpkg-dev file imagemagick librsvg2-bin binutils-mingw-w64-x86-64 lintian devscripts
  desktop-file-utils appstream
  # Windows: cross-compilers, GoogleTest's sources, Wine
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine unzip wixl msitools
  # the page in real browsers: Chromium; WebKit (WebKitWebDriver over
  # MiniBrowser), with an X clipboard to paste from; Firefox
  chromium chromium-driver python3-selenium webkit2gtk-driver xclip firefox-esr
  # measurements
  hyperfine time valgrind python3-matplotlib
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|web|test" >&2; exit 2 ;;
esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# 32-bit Wine, to test the 32-bit program itself; where the host's kernel
# runs no 32-bit code, qemu-user runs it (tests/windows/i386/). Installing
# wine32:i386 brings some amd64 libraries up to their i386 twins' versions.
if [ "$1" = test ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  packages+=(wine32:i386)
  bash "$(dirname "$0")/host-runs-i386.sh" || packages+=(qemu-user-static)
fi
# npm installs the page's build tool and test-only tools; a Node.js from
# elsewhere brings its own npm, which Debian's would conflict with.
if [ "$1" != run ]; then
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
# Wait for another apt (unattended upgrades on a fresh machine) instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
$sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
