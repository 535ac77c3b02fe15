#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own, where the accessibility bus
# and WebKit's portals start on demand, with a home, XDG folders and a runtime
# folder of its own: all of it ends with the command and is removed. What the
# session's services write (portals that find no desktop) is not the tests';
# the command's own output is kept.
# Usage: own-session.sh COMMAND [ARGUMENTS...]
set -uo pipefail
scratch=$(mktemp -d)
status=0
(unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
 export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
   XDG_DATA_HOME=$scratch/home/.local/share XDG_STATE_HOME=$scratch/home/.local/state XDG_RUNTIME_DIR=$scratch/runtime
 mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
 chmod 700 "$XDG_RUNTIME_DIR"
 { dbus-run-session -- bash -c 'exec "$@" 2>&3' own-session "$@" 2>/dev/null; } 3>&2) || status=$?
# The document portal's file system goes with the portal, which ends with its bus.
deadline=$((SECONDS + 30))
while mountpoint -q "$scratch/runtime/doc" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
if mountpoint -q "$scratch/runtime/doc"; then
  echo "own-session.sh: the document portal's file system outlived its session; unmounted" >&2
  fusermount3 -u -z "$scratch/runtime/doc"
  status=1
fi
rm -rf "$scratch"
exit "$status"
