#!/usr/bin/env bash
# scripts/host-runs-i386.sh against cases whose answer is known: the kernel's
# own word, through a second program built here another way (gcc -m32,
# freestanding, exit status 42), and, where the emulation can be had, yes
# inside it, on every host. Usage: check-probe.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe_script=$here/../../../scripts/host-runs-i386.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '%s\n' 'void _start(void) { __asm__ volatile("int $0x80" : : "a"(1), "b"(42)); }' >"$scratch/exit42.c"
gcc -m32 -static -nostdlib -ffreestanding -O2 -o "$scratch/exit42" "$scratch/exit42.c" || fail "gcc -m32 cannot build"
timeout 30 "$scratch/exit42" 2>/dev/null
[ $? -eq 42 ] && kernel=yes || kernel=no
bash "$probe_script" && said=yes || said=no
[ "$said" = "$kernel" ] || fail "host-runs-i386.sh says $said where the kernel's answer is $kernel"
echo "host-runs-i386.sh says $said, as the kernel does"

if [ "$kernel" = no ] && bash "$here/run-emulated.sh" --check 2>/dev/null; then
  emulated=$(bash "$here/run-emulated.sh" bash -c \
    "timeout 60 '$scratch/exit42'; [ \$? -eq 42 ] && echo -n yes || echo -n no; bash '$probe_script' && echo ' yes' || echo ' no'")
  [ "$emulated" = "yes yes" ] || fail "under the emulation (program, script): $emulated, where both must say yes"
  echo "under the emulation, both say yes"
fi
