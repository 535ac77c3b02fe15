#!/usr/bin/env bash
# The package as Debian 13 builds it, from the linux build in run.sh's root,
# installed by apt (its dependencies from the archive) on a clean Debian 13,
# a copy of that root taken before the test packages, and started there
# (tests/packaging/check-deb-on-clean-debian.sh). Run by run.sh in a mount
# and process namespace of its own, which ends the X server and unmounts.
# Usage: package-on-clean-root.sh BUILD_ROOT CLEAN_ROOT
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd)
root=$1 clean=$2
source "$checkout/scripts/common.sh"
rm -f "$root"/src/build/ludoria_*.deb
deadline 600 chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" bash -c 'cd /src/build && cpack -G DEB' >"$root/cpack.log" 2>&1 ||
  { tail -30 "$root/cpack.log" >&2; echo "FAILED: cpack -G DEB in the Debian 13 build" >&2; exit 1; }
debs=("$root"/src/build/ludoria_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then echo "cpack made no one package: ${debs[*]}" >&2; exit 1; fi
echo "built $(basename "${debs[0]}")"
bash "$checkout/tests/packaging/check-deb-on-clean-debian.sh" "${debs[0]}" "$clean"
