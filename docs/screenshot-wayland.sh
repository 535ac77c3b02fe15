#!/usr/bin/env bash
# Regenerates docs/screenshot-wayland.png from a build, as an unprivileged
# user where started as root (sway refuses root).
# Usage: screenshot-wayland.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$scratch"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
"${as_user[@]}" env HOME="$scratch" TMPDIR="$scratch" XDG_CONFIG_HOME="$scratch/.config" PYTHONDONTWRITEBYTECODE=1 \
  dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning -m docs.screenshot_wayland \
  "$build/app/ludoria" "$build/tests/e2e/wayland/virtual_input" "$scratch/out.png" \
  2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry' >&2)
cp "$scratch/out.png" docs/screenshot-wayland.png
