#!/usr/bin/env bash
# Installs the Debian package with apt into a clean Debian of the release it
# was built for (its version's +deb12 or +deb13), its dependencies from the
# archive, then starts it there under an X server of its own, waits for its
# window, ends it by File > Exit and expects status 0. Needs root and the
# machine's own Debian archive (its apt sources).
# Usage: check-deb-on-clean-debian.sh PACKAGE.deb [ROOT]
# ROOT: a clean root of that release, made there by debootstrap where it
# holds none, and kept; without it, one of its own, removed at the end.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
source "$(dirname "$0")/../../scripts/common.sh"
# The window's caption, as the expected layout gives it.
caption=$(sed -n 's/^window [^ ]* "\([^"]*\)".*/\1/p' "$(dirname "$0")/../expected_layout.txt")
[ -n "$caption" ] || { echo "tests/expected_layout.txt gives no window caption" >&2; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
case $version in
  *+deb12) release=12 codename=bookworm ;;
  *+deb13) release=13 codename=trixie ;;
  *) echo "$version names no release this knows (+deb12, +deb13)" >&2; exit 1 ;;
esac
lock=(-o DPkg::Lock::Timeout=600)
if ! command -v debootstrap >/dev/null; then
  deadline 900 apt-get "${lock[@]}" update -qq
  deadline 900 apt-get "${lock[@]}" install -y -qq debootstrap
fi
if [ -z "$root" ]; then
  root=$(mktemp -d "${TMPDIR:-/tmp}/ludoria-clean-debian$release.XXXXXX")
  chmod 755 "$root"
  trap 'umount "$root/proc" 2>/dev/null || true; rm -rf --one-file-system "$root"' EXIT
else
  trap 'umount "$root/proc" 2>/dev/null || true' EXIT
fi
if [ ! -x "$root/usr/bin/apt-get" ]; then
  # The archive this machine already installs from (a release's own suite,
  # not its -updates or -security), not an address written here.
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk '$2 !~ /-/ && $3 == "main" { print $1; exit }')
  [ -n "$mirror" ] || { echo "no main archive in this machine's apt sources" >&2; exit 1; }
  deadline 1800 debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
  rm -f "$root.debootstrap.log"
fi
found_release=$(. "$root/etc/os-release" && echo "${VERSION_ID:-}")
[ "$found_release" = "$release" ] || { echo "$root is Debian ${found_release:-?}, not $release" >&2; exit 1; }
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/ludoria.deb"
in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
# apt's output in a log of the root's own, shown where a step fails.
apt_get() {
  deadline 900 "${in_root[@]}" apt-get "$@" >>"$root/tmp/apt.log" 2>&1 ||
    { tail -30 "$root/tmp/apt.log" >&2; echo "FAILED: apt-get $*" >&2; exit 1; }
}
apt_get update
apt_get install -y /tmp/ludoria.deb
echo "installed $(basename "$deb") with its dependencies on a clean Debian $release"
# Nothing of the desktop but an X server, what reads its windows and what
# types into them.
apt_get install -y --no-install-recommends xvfb x11-utils xdotool
# The chroot shares the host's abstract X sockets: its server picks a display
# no one holds (-displayfd), must be up, and is the only one looked at.
# Each wait gives up after 10 s (the server) or 30 s (the window, the menu,
# the exit), far beyond what a loaded machine takes, and says which failed.
deadline 120 "${in_root[@]}" caption="$caption" sh -c '
  rm -f /tmp/displayfd
  Xvfb -displayfd 3 -nolisten tcp 3>/tmp/displayfd >/dev/null 2>&1 & xvfb=$!
  fail() { echo "$*" >&2; kill $xvfb 2>/dev/null; exit 1; }
  display=""
  for i in $(seq 100); do
    display=$(cat /tmp/displayfd 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && DISPLAY=:$display xwininfo -root >/dev/null 2>&1 || fail "the chroot'"'"'s X server did not start"
  export DISPLAY=:$display
  ludoria & app=$!
  window=""
  for i in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 $app 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { kill $app 2>/dev/null; fail "no window \"$caption\" on $DISPLAY"; }
  echo "ludoria started from the package: its window \"$caption\" is up on $DISPLAY"
  # Ended as a player ends it, by File > Exit: no window manager gives the
  # focus here, so it is given by hand; the menu is a second window of its own.
  xdotool windowfocus --sync "$window"
  xdotool key alt+f
  menus=0
  for i in $(seq 300); do
    menus=$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l) || true
    [ "$menus" -gt 1 ] && break
    sleep 0.1
  done
  [ "$menus" -gt 1 ] || { kill $app 2>/dev/null; fail "Alt+F opened no File menu"; }
  xdotool key x
  for i in $(seq 300); do
    kill -0 $app 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $app 2>/dev/null && { kill $app; fail "File > Exit did not end the program"; }
  status=0; wait $app || status=$?
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "File > Exit ended it with status 0"
'
