#!/usr/bin/env bash
# Runs COMMAND where this host's kernel refuses 32-bit x86 programs: inside a
# private user and mount namespace, whose own binfmt_misc (kernels from 6.7
# give each user namespace one) hands every i386 ELF program to
# qemu-i386-static. Everything else, Wine's server and the 64-bit
# processes among them, runs natively; nothing outside the namespace sees
# the registration. Usage: run-emulated.sh [--check] COMMAND...
#   --check  exits 0 where the namespace and its binfmt_misc can be had,
#            else prints why not on one line and exits 1.
# Needs qemu-user-static and, to build the preloaded mapping fix, gcc -m32
# (no i386 libraries). The scratch folder is LUDORIA_EMULATION_DIR, else one
# made and removed here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
qemu=/usr/bin/qemu-i386-static

if [ "${1:-}" = --inside ]; then
  shift
  scratch=$1
  shift
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
    { echo "this kernel gives a user namespace no binfmt_misc of its own" >&2; exit 3; }
  # i386 executables and shared objects (ET_EXEC and ET_DYN), as qemu's own
  # binfmt lists match them. P: argv[0] is passed on, which qemu learns from
  # its name's -binfmt-P; F: the interpreter is opened now, in this namespace.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":ludoria-i386:M::$magic:$mask:$scratch/qemu-i386-binfmt-P:PF" >/proc/sys/fs/binfmt_misc/register
  [ "${1:-}" = --check ] && exit 0
  export QEMU_SET_ENV="LD_PRELOAD=$scratch/map_fixed_noreplace.so"
  export LUDORIA_I386=emulated  # Wine keeps its own processes 64-bit (tests/windows/wine.py)
  exec "$@"
fi

[ $# -gt 0 ] || { echo "usage: $0 [--check] COMMAND..." >&2; exit 2; }
[ -x "$qemu" ] || { echo "no $qemu (package qemu-user-static)" >&2; exit 1; }
if [ -n "${LUDORIA_EMULATION_DIR:-}" ]; then
  scratch=$LUDORIA_EMULATION_DIR
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
scratch=$(cd "$scratch" && pwd -P)
ln -sf "$qemu" "$scratch/qemu-i386-binfmt-P"
if [ "$1" != --check ] && [ ! "$scratch/map_fixed_noreplace.so" -nt "$here/map_fixed_noreplace.c" ]; then
  gcc -m32 -shared -fPIC -nostdlib -O2 -o "$scratch/map_fixed_noreplace.so" "$here/map_fixed_noreplace.c"
fi
status=0
unshare --user --map-root-user --mount bash "$0" --inside "$scratch" "$@" || status=$?
if [ "$1" = --check ] && [ "$status" -ne 0 ]; then
  echo "no emulated 32-bit user space here: no private user namespace with its own binfmt_misc" >&2
fi
exit "$status"
