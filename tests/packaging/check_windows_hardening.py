#!/usr/bin/env python3
"""The Windows program hardened as Windows reviewers expect, read back from
the executable: address-space layout randomisation (DYNAMIC_BASE, and
HIGH_ENTROPY_VA on x86-64), data execution prevention (NX_COMPAT), no SEH
handlers on 32-bit (NO_SEH, what BinSkim accepts in place of SafeSEH), and
in the unstripped build the stack protector's guard and failure handler.
Usage: check_windows_hardening.py OBJDUMP EXE [UNSTRIPPED_EXE]"""

import struct
import subprocess
import sys

DYNAMIC_BASE, NX_COMPAT, NO_SEH, HIGH_ENTROPY_VA = 0x40, 0x100, 0x400, 0x20
I386, AMD64 = 0x14C, 0x8664


def characteristics(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE image")
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    # DllCharacteristics sits 70 bytes into the optional header, in PE32 and PE32+ alike.
    return machine, struct.unpack_from("<H", data, pe + 24 + 70)[0]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    objdump, exe = sys.argv[1], sys.argv[2]
    machine, flags = characteristics(exe)
    wanted = {"DYNAMIC_BASE": DYNAMIC_BASE, "NX_COMPAT": NX_COMPAT}
    if machine == I386:
        wanted["NO_SEH"] = NO_SEH
    elif machine == AMD64:
        wanted["HIGH_ENTROPY_VA"] = HIGH_ENTROPY_VA
    else:
        sys.exit(f"{exe}: an unexpected machine {machine:#x}")
    missing = [name for name, bit in wanted.items() if not flags & bit]
    if missing:
        sys.exit(f"{exe}: DllCharacteristics {flags:#06x} lacks {', '.join(missing)}")
    print(f"{exe}: DllCharacteristics {flags:#06x}: {', '.join(wanted)}")
    if len(sys.argv) == 4:
        symbols = subprocess.run([objdump, "-t", sys.argv[3]], capture_output=True, text=True, check=True,
                                 timeout=120).stdout
        absent = [name for name in ("__stack_chk_fail", "__stack_chk_guard") if name not in symbols]
        if absent:
            sys.exit(f"{sys.argv[3]}: no stack protector ({', '.join(absent)} not linked)")
        print(f"{sys.argv[3]}: the stack protector is linked in")


if __name__ == "__main__":
    main()
