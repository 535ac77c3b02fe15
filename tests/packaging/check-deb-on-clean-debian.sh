#!/usr/bin/env bash
# Installs the Debian package with apt into a clean Debian 12 made by
# debootstrap, then starts it there under an X server of its own and waits
# for its window on that server. Needs root and the machine's own Debian
# archive (its apt sources). Usage: check-deb-on-clean-debian.sh PACKAGE.deb [ROOT]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/ludoria-clean-debian}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
source "$(dirname "$0")/../../scripts/common.sh"
# The window's caption, as the expected layout gives it.
caption=$(sed -n 's/^window [^ ]* "\([^"]*\)".*/\1/p' "$(dirname "$0")/../expected_layout.txt")
[ -n "$caption" ] || { echo "tests/expected_layout.txt gives no window caption" >&2; exit 1; }
lock=(-o DPkg::Lock::Timeout=600)
if ! command -v debootstrap >/dev/null; then
  deadline 900 apt-get "${lock[@]}" update -qq
  deadline 900 apt-get "${lock[@]}" install -y -qq debootstrap
fi
# The archive this machine already installs from, not an address written here.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
  awk '$2 == "bookworm" && $3 == "main" { print $1; exit }')
[ -n "$mirror" ] || { echo "no bookworm main archive in this machine's apt sources" >&2; exit 1; }
[ -x "$root/usr/bin/apt-get" ] || deadline 1800 debootstrap --variant=minbase bookworm "$root" "$mirror"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
cp "$deb" "$root/tmp/ludoria.deb"
deadline 900 chroot "$root" apt-get update -qq
deadline 900 chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/ludoria.deb
deadline 900 chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb x11-utils
# The chroot shares the host's abstract X sockets: its server picks a display
# no one holds (-displayfd), must be up, and is the only one looked at.
deadline 120 chroot "$root" sh -c '
  rm -f /tmp/displayfd
  Xvfb -displayfd 3 -nolisten tcp 3>/tmp/displayfd >/dev/null 2>&1 & xvfb=$!
  display=""
  for i in $(seq 100); do
    display=$(cat /tmp/displayfd 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$display" ] || ! DISPLAY=:$display xwininfo -root >/dev/null 2>&1; then
    echo "the chroot'"'"'s X server did not start" >&2; kill $xvfb 2>/dev/null; exit 1
  fi
  DISPLAY=:$display ludoria & app=$!
  found=""
  for i in $(seq 100); do
    if DISPLAY=:$display xwininfo -root -tree | grep -qF "\"$caption\""; then found=yes; break; fi
    sleep 0.1
  done
  kill $app 2>/dev/null; wait $app 2>/dev/null
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  [ -n "$found" ] && echo "ludoria started from the package: its window \"$caption\" is up on :$display" ||
    { echo "no window on :$display" >&2; exit 1; }
'
