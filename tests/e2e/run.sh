#!/usr/bin/env bash
# Runs the end-to-end suite in a private D-Bus session, where the
# accessibility bus is started on demand, with a home and XDG folders of its
# own (the accessibility services, dconf and the window manager write there),
# removed afterwards. Usage: run.sh EXECUTABLE [unittest args]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export LUDORIA_EXECUTABLE=$(realpath "$1")
shift
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A runtime folder and temporary files of its own too: with none, Qt and the
# readers' sound server make folders in /tmp and leave them there.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
  XDG_DATA_HOME=$scratch/home/.local/share XDG_STATE_HOME=$scratch/home/.local/state \
  XDG_RUNTIME_DIR=$scratch/runtime TMPDIR=$scratch/tmp
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Debian's pyatspi is for the system interpreter, whatever python3 is on PATH.
status=0
cd "$here/../.."  # the suite runs as a module of the tests package
dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
  -m tests.e2e.test_ludoria "$@" 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' >&2) || status=$?
exit "$status"
