#!/usr/bin/env bash
# Installs what building, running and testing Ludoria needs on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config dpkg-dev file
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # end-to-end: X server, accessibility bus, input and clock
  xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi python3-xlib faketime
  fonts-dejavu-core fonts-liberation
  # screenshots, icons and desktop files
  imagemagick librsvg2-bin binutils-mingw-w64-x86-64
  desktop-file-utils appstream
  # measurements
  hyperfine time valgrind python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
