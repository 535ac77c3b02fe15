#!/usr/bin/env bash
# Regenerates docs/screenshot-wayland.png (sway's) or docs/screenshot-mutter.png
# (docs/screenshot-mutter-debian13.png on Debian 13) from a build, as an
# unprivileged user where started as root (sway refuses root).
# Usage: screenshot-wayland.sh [BUILD_DIR] [sway|mutter]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
case "${2:-sway}" in
  sway) module=docs.screenshot_wayland out=docs/screenshot-wayland.png ;;
  mutter) module=docs.screenshot_mutter out=docs/screenshot-mutter.png
    # Debian 13's Qt draws another title bar under GNOME: its picture apart.
    if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 13 ]; then out=docs/screenshot-mutter-debian13.png; fi ;;
  *) echo "usage: $0 [BUILD_DIR] [sway|mutter]" >&2; exit 2 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$scratch"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
"${as_user[@]}" env HOME="$scratch" TMPDIR="$scratch" XDG_CONFIG_HOME="$scratch/.config" PYTHONDONTWRITEBYTECODE=1 \
  dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning -m "$module" \
  "$build/app/ludoria" "$build/tests/e2e/wayland/virtual_input" "$scratch/out.png" \
  2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry' >&2)
cp "$scratch/out.png" "$out"
