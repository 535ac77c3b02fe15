#!/usr/bin/env bash
# Exits 0 when this host runs 32-bit x86 programs, 1 when it does not. That
# depends on the kernel, not on Debian: some turn their IA-32 emulation off,
# and every i386 program then fails with "Exec format error". The test is a
# 96-byte static i386 program, written here, whose only work is exit(42)
# through int 0x80: nothing but the kernel is needed to run it.
set -uo pipefail
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
#      ELF header (32-bit, little-endian, executable, i386, entry 0x08048054)
printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"
printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"
printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' >>"$probe"
#      one loadable segment: the whole file at 0x08048000, read and execute
printf '\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08' >>"$probe"
printf '\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00' >>"$probe"
#      mov eax, 1 (exit); mov ebx, 42; int 0x80
printf '\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >>"$probe"
chmod +x "$probe"
timeout 30 "$probe" 2>/dev/null
[ $? -eq 42 ]
