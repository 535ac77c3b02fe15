#!/usr/bin/env bash
# Installs the Debian package with apt into a clean Debian 12 made by
# debootstrap, then starts it there under Xvfb and waits for its window.
# Needs root and Debian's archive. Usage: check-deb-on-clean-debian.sh PACKAGE.deb [ROOT]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/ludoria-clean-debian}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
cp "$deb" "$root/tmp/ludoria.deb"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/ludoria.deb
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb x11-utils
chroot "$root" sh -c '
  Xvfb :7 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  for i in $(seq 100); do [ -e /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
  DISPLAY=:7 ludoria & app=$!
  found=""
  for i in $(seq 100); do
    if DISPLAY=:7 xwininfo -root -tree | grep -q "\"Ludoria v 1.0\""; then found=yes; break; fi
    sleep 0.1
  done
  kill $app $xvfb 2>/dev/null; wait $app 2>/dev/null
  [ -n "$found" ] && echo "ludoria started from the package: its window \"Ludoria v 1.0\" is up" || { echo "no window" >&2; exit 1; }
'
