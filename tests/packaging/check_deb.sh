#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its contents and
# dependencies. Usage: check_deb.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(realpath "$1") id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Built against this release's libraries, the package installs here alone:
# its version is the program's and the release's (+deb12, +deb13), and so
# is its file's name, where a player choosing among them reads it.
version=$(sed -n 's/^#define LUDORIA_VERSION "\(.*\)"/\1/p' "$build/generated/ludoria_version.h")
os_id=$(. /etc/os-release && echo "${ID:-}")
os_version=$(. /etc/os-release && echo "${VERSION_ID:-}")
os_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$os_id" = debian ] && [ -n "$os_version" ]; then
  version+="+deb$os_version"
else
  os_codename=unstable  # testing, unstable, other systems: the bare version
fi
deb=$out/ludoria_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"), but: $(cd "$out" && ls -- *.deb)"

[ "$(dpkg-deb -f "$deb" Package)" = ludoria ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
# Each library under the name this release gives its package (Debian 13's
# t64 names among them): the package that holds it here.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
holder() { dpkg -S "*lib/$multiarch/$1" | sed 's/:.*//' | sort -u; }
libraries=$(for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libc.so.6 libstdc++.so.6; do
  holder "$library"; done)
[ "$(wc -l <<<"$libraries")" -eq 5 ] || fail "not one package for each library: $libraries"
for needed in $libraries qt6-qpa-plugins; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$needed" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends is not qt6-wayland"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/ludoria "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" ./usr/share/doc/ludoria/copyright \
    ./usr/share/doc/ludoria/changelog.gz ./usr/share/man/man1/ludoria.1.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -vE '^\./usr/(bin|share)(/|$)|^\./$|^\./usr/$' <<<"$contents" | grep -q .; then
  fail "files outside /usr/bin and /usr/share: $(grep -vE '^\./usr/(bin|share)(/|$)|^\./$|^\./usr/$' <<<"$contents")"
fi
dpkg-deb -x "$deb" "$out/root"
# file ends its description with "stripped", or with "not stripped".
binary_info=$(file -b "$out/root/usr/bin/ludoria")
[[ $binary_info == *", stripped" ]] || fail "the binary is not stripped: $binary_info"
grep -qx "License: MIT" "$out/root/usr/share/doc/ludoria/copyright" || fail "copyright names no MIT license"
# Hardened as Debian builds its own, as far as the build's type can be.
bash "$(dirname "$0")/check_hardened.sh" "$build" "$out/root/usr/bin/ludoria" || fail "the program is not hardened"
# Debian's own checks: no error and no warning.
# Its temporary files in this check's own folder: lintian leaves one behind
# now and then (a Perl database, mldbm-elf-*).
mkdir "$out/tmp"
TMPDIR=$out/tmp lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2> >(grep -v 'root privileges' >&2) ||
  fail "lintian finds errors or warnings"
changelog=$(zcat "$out/root/usr/share/doc/ludoria/changelog.gz" | head -n 1)
[[ $changelog == "ludoria ($version) $os_codename; "* ]] || fail "the changelog's entry is not for $version on $os_codename: $changelog"
zcat "$out/root/usr/share/man/man1/ludoria.1.gz" | grep -qF 'ludoria \- dice roller' || fail "the manual page has no NAME line"
echo "Depends: $depends"
echo "debian package: 1 passed, 0 failed"
