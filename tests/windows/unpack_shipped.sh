#!/usr/bin/env bash
# Packs the build's zip and unpacks it into BUILD/shipped, so that the tests
# run the program as the zip ships it. Usage: unpack_shipped.sh BUILD
set -euo pipefail
build=$(realpath "$1")
(cd "$build" && rm -f Ludoria-*.zip && cpack -G ZIP >/dev/null)
rm -rf "$build/shipped"
unzip -q "$build"/Ludoria-*.zip -d "$build/shipped"
ls -l "$build"/shipped/Ludoria-*/ludoria.exe
