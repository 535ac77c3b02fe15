#!/usr/bin/env bash
# Installs the build into a staging folder and checks that every file lands in
# its standard place under the names the desktop entry and metainfo use.
# Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_file() { [ -f "$root/$1" ] || fail "missing /usr/$1"; }

expect_file bin/ludoria
[ -x "$root/bin/ludoria" ] || fail "ludoria is not executable"
expect_file "share/applications/$id.desktop"
expect_file "share/metainfo/$id.metainfo.xml"
expect_file "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/$id.png
  expect_file "$icon"
  actual=$(identify -format '%wx%h' "$root/$icon")
  [ "$actual" = "${size}x${size}" ] || fail "$icon is $actual"
done

desktop=$root/share/applications/$id.desktop
grep -qx "Exec=ludoria" "$desktop" || fail "the desktop entry does not start the installed binary"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$root/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches another desktop entry"
metainfo=$root/share/metainfo/$id.metainfo.xml
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo names no license"
expect_file share/doc/ludoria/copyright
desktop-file-validate "$desktop"
# AppStream 1.0 warns of a desktop application with no homepage, which a
# build is given only at configure time; the package says so to lintian, and
# every other warning still fails here. (0.16 knows no such tag.)
validate=(appstreamcli validate --no-net)
if ! grep -q '<url type="homepage">' "$metainfo" &&
    [[ $(appstreamcli --version) =~ version:\ ([0-9]+)\. ]] && [ "${BASH_REMATCH[1]}" -ge 1 ]; then
  validate+=(--override=url-homepage-missing=info)
  [ -f "$root/share/lintian/overrides/ludoria" ] || fail "no homepage, and nothing tells lintian why"
fi
"${validate[@]}" "$metainfo"
echo "install layout: 1 passed, 0 failed"
