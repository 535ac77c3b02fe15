#!/usr/bin/env python3
"""The hardening that Debian 12's hardening-check cannot see, read from the
program's own code (unstripped, x86-64, with debug information):
- control-flow protection: every global function of its own (in namespace
  ludoria, and main) starts with a landing pad (endbr64), which
  -fcf-protection puts where an indirect call may land. Debian 12's C start
  files carry no such mark, so the whole-program note cannot be the test;
- stack-clash protection, which that hardening-check does not test: every
  compilation unit of its own was compiled with -fstack-clash-protection,
  as the compiler records its switches in the debug information. A build
  without debug information (Release, MinSizeRel) records none: there the
  landing pads are still checked, then the check says it cannot judge the
  rest and exits with SKIPPED, which CTest reports as a skip.
Usage: check_code_hardening.py PROGRAM"""

import re
import subprocess
import sys

SKIPPED = 77  # the tests' SKIP_RETURN_CODE


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    symbols = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True,
                             timeout=120).stdout
    # By address: a constructor's variants share one, and objdump names one of them.
    own = {int(address, 16): name for address, kind, name in
           (line.split(None, 2) for line in symbols.splitlines() if line.count(" ") >= 2)
           if kind == "T" and (name == "main" or name.startswith("_ZN7ludoria"))}
    if not own:
        sys.exit(f"{program}: none of the program's own functions found (stripped?)")
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", program], capture_output=True, text=True,
                             check=True, timeout=300).stdout
    first = {}  # each function's first instruction, by its address
    at = None
    for line in listing.splitlines():
        label = re.match(r"^([0-9a-f]+) <.+>:$", line)
        if label:
            at = int(label.group(1), 16)
        elif at is not None and line.strip():
            first.setdefault(at, line.split("\t", 1)[-1].strip())
            at = None
    without = sorted(name for address, name in own.items() if not first.get(address, "").startswith("endbr64"))
    if without:
        sys.exit(f"{program}: {len(without)} of {len(own)} of its own functions start with no landing pad, "
                 f"for example {without[:3]}")
    print(f"{program}: all {len(own)} of its own functions start with a landing pad")

    # Each compilation unit's switches and name; its own sources are named
    # relative to the checkout or the build (-ffile-prefix-map).
    info = subprocess.run(["readelf", "--debug-dump=info", program], capture_output=True, text=True,
                          check=True, timeout=300).stdout
    units, producer = {}, None
    for line in info.splitlines():
        if "DW_AT_producer" in line:
            producer = line.split(": ", 2)[-1]
        elif "DW_AT_name" in line and producer is not None:
            units[line.split(": ", 2)[-1].strip()] = producer
            producer = None
    own_units = {name: switches for name, switches in units.items() if not name.startswith("/")}
    if not own_units:
        has_debug_info = subprocess.run(["readelf", "--section-headers", "--wide", program], capture_output=True,
                                        text=True, check=True, timeout=120).stdout.count(" .debug_info ")
        if has_debug_info:  # recorded, yet none of its own: something else is wrong
            sys.exit(f"{program}: debug information, but no compilation unit of its own in it")
        print(f"{program}: no debug information (a Release or MinSizeRel build), so the switches each "
              "compilation unit was built with are not recorded: stack-clash protection cannot be "
              "judged here; skipped")
        sys.exit(SKIPPED)
    unprotected = sorted(name for name, switches in own_units.items()
                         if "-fstack-clash-protection" not in switches.split())
    if unprotected:
        sys.exit(f"{program}: {len(unprotected)} of {len(own_units)} of its own compilation units were built "
                 f"without -fstack-clash-protection, for example {unprotected[:3]}")
    print(f"{program}: all {len(own_units)} of its own compilation units have stack-clash protection")


if __name__ == "__main__":
    main()
