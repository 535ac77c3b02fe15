#!/usr/bin/env bash
# Runs a Python module of this tree in a private D-Bus session, with a home,
# XDG folders and a scratch folder of its own, removed afterwards: what a
# Wayland compositor of the tests' (or the benchmarks') own needs.
# sway refuses to run as root: started as root, the module runs as nobody, in
# a session of its own, whose every process is ended at the end.
# Usage: private_session.sh MODULE [args]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
module=$1
shift
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY SWAYSOCK
scratch=$(mktemp -d)
session=
cleanup() {
  # What outlived the suite (the accessibility bus, its registry) is asked
  # to end, so that it removes its sockets, then made to.
  if [ -n "$session" ] && kill -TERM -- "-$session" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 -- "-$session" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$session" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
  XDG_DATA_HOME=$scratch/home/.local/share XDG_STATE_HOME=$scratch/home/.local/state \
  TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/runtime PYTHONDONTWRITEBYTECODE=1
# The runtime folder holds the accessibility bus's socket (each compositor
# gets one of its own); TMPDIR, whatever else would go to /tmp.
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:"$(id -gn nobody)" "$scratch"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --inh-caps=-all --)
fi
cd "$here/../.."  # the module runs from the tree's top
# Debian's pyatspi is for the system interpreter, whatever python3 is on PATH.
setsid "${as_user[@]}" dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
  -m "$module" "$@" 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' >&2) &
session=$!
status=0
wait "$session" || status=$?
exit "$status"
