#!/usr/bin/env bash
# Runs the end-to-end suite in a private D-Bus session, where the
# accessibility bus is started on demand. Usage: run.sh EXECUTABLE [unittest args]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export LUDORIA_EXECUTABLE=$(realpath "$1")
shift
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# Debian's pyatspi is for the system interpreter, whatever python3 is on PATH.
exec dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning \
  "$here/test_ludoria.py" "$@" 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' >&2)
