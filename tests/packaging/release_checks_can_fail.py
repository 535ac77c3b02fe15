#!/usr/bin/env python3
"""The checks that guard a release, each shown failing on a known-bad input:
a check that passes whatever it is given guards nothing.
- check_windows_hardening.py on PE images that lack each bit in turn;
- compare_artifacts.sh on two builds that differ by one byte, or lack a file;
- check_code_hardening.py on programs built without landing pads, or
  without stack-clash protection, and skipping where it cannot judge;
- check_hardened.sh, the package check's hardening, on a program built
  without FORTIFY as each build type optimises, its type read from the
  build's cache.
Usage: release_checks_can_fail.py (from anywhere; needs python3, bash, g++)"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
HARDENING = os.path.join(HERE, "check_windows_hardening.py")
COMPARE = os.path.join(HERE, "compare_artifacts.sh")
CODE_HARDENING = os.path.join(HERE, "check_code_hardening.py")
HARDENED = os.path.join(HERE, "check_hardened.sh")
DYNAMIC_BASE, NX_COMPAT, NO_SEH, HIGH_ENTROPY_VA = 0x40, 0x100, 0x400, 0x20
I386, AMD64 = 0x14C, 0x8664


def pe_image(path, machine, characteristics):
    """The headers of a PE image, as far as the hardening check reads them."""
    data = bytearray(1024)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 0x80)
    data[0x80:0x84] = b"PE\0\0"
    struct.pack_into("<H", data, 0x84, machine)
    struct.pack_into("<H", data, 0x80 + 24, 0x10B if machine == I386 else 0x20B)  # the optional header's magic
    struct.pack_into("<H", data, 0x80 + 24 + 70, characteristics)
    with open(path, "wb") as f:
        f.write(data)
    return path


def run(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=120)


class ReleaseChecksCanFail(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="release-checks-")
        self.addCleanup(shutil.rmtree, self.scratch)

    def hardening(self, machine, flags):
        exe = pe_image(os.path.join(self.scratch, f"{machine:x}-{flags:x}.exe"), machine, flags)
        return run([sys.executable, HARDENING, "objdump", exe])

    def test_the_hardening_check_fails_on_an_image_that_lacks_any_bit(self):
        for machine, bits in ((I386, {"DYNAMIC_BASE": DYNAMIC_BASE, "NX_COMPAT": NX_COMPAT, "NO_SEH": NO_SEH}),
                              (AMD64, {"DYNAMIC_BASE": DYNAMIC_BASE, "NX_COMPAT": NX_COMPAT,
                                       "HIGH_ENTROPY_VA": HIGH_ENTROPY_VA})):
            every = sum(bits.values())
            with self.subTest(machine=hex(machine), lacking="nothing"):
                self.assertEqual(self.hardening(machine, every).returncode, 0)
            with self.subTest(machine=hex(machine), lacking="everything"):
                self.assertNotEqual(self.hardening(machine, 0).returncode, 0)
            for name, bit in bits.items():
                with self.subTest(machine=hex(machine), lacking=name):
                    checked = self.hardening(machine, every & ~bit)
                    self.assertNotEqual(checked.returncode, 0, checked.stdout)
                    self.assertIn(name, checked.stderr)

    def build(self, name, files):
        folder = os.path.join(self.scratch, name)
        for path, content in files.items():
            os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
            with open(os.path.join(folder, path), "wb") as f:
                f.write(content)
        return folder

    def test_the_comparison_fails_on_one_byte_and_on_a_missing_artifact(self):
        program = bytes(range(256)) * 64
        changed = bytearray(program)
        changed[5000] ^= 1
        same = self.build("same", {"app/ludoria": program, "ludoria.zip": b"zip"})
        cases = [("the same", self.build("again", {"app/ludoria": program, "ludoria.zip": b"zip"}), 0),
                 ("one byte apart", self.build("other", {"app/ludoria": bytes(changed), "ludoria.zip": b"zip"}), 1),
                 ("one missing", self.build("short", {"ludoria.zip": b"zip"}), 1)]
        for what, second, status in cases:
            with self.subTest(what):
                compared = run(["bash", COMPARE, same, second, "app/ludoria", "ludoria.zip"])
                self.assertEqual(compared.returncode, status, compared.stdout + compared.stderr)
                if status:
                    self.assertIn("DIFFERS: app/ludoria", compared.stderr)
                    self.assertNotIn("DIFFERS: ludoria.zip", compared.stderr)

    def test_the_code_hardening_check_fails_on_a_program_built_without_either(self):
        source = os.path.join(self.scratch, "./program.cpp")
        with open(source, "w", encoding="utf-8") as f:
            f.write("namespace ludoria { int Twice(int x) { return 2 * x; } }\n"
                    "int main(int argc, char**) { return ludoria::Twice(argc); }\n")
        hardened = ["-fcf-protection=full", "-fstack-clash-protection"]
        # Without debug information the switches are not recorded: the
        # landing pads are still judged, the rest is a skip (77), never a pass.
        for flags, debug, status in ((hardened, True, 0),
                                     (["-fcf-protection=none", "-fstack-clash-protection"], True, 1),
                                     (["-fcf-protection=full"], True, 1),
                                     (hardened, False, 77),
                                     (["-fcf-protection=full"], False, 77),
                                     (["-fcf-protection=none", "-fstack-clash-protection"], False, 1)):
            with self.subTest(flags=flags, debug=debug):
                program = os.path.join(self.scratch, "program" + "".join(flags) + ("-g" if debug else ""))
                subprocess.run(["g++", "-O2", *(["-g"] if debug else []), *flags, "program.cpp", "-o", program],
                               check=True, timeout=120, cwd=self.scratch)  # named relative, as the build's own sources
                checked = run([sys.executable, CODE_HARDENING, program])
                self.assertEqual(checked.returncode, status, checked.stdout + checked.stderr)

    def test_the_package_check_asks_fortify_of_every_build_type_that_optimises(self):
        # One call FORTIFY checks: a read into a buffer of known size, of a
        # length known only at run time.
        with open(os.path.join(self.scratch, "reads.cpp"), "w", encoding="utf-8") as f:
            f.write("#include <cstdlib>\n#include <unistd.h>\n"
                    "int main(int argc, char** argv) {\n  char buffer[64];\n"
                    "  return read(0, buffer, argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0) < 0;\n}\n")
        hardened = ["-fstack-protector-strong", "-fstack-clash-protection", "-Wl,-z,relro", "-Wl,-z,now"]
        # Each type's optimisation, without FORTIFY: refused wherever it could
        # be there; in Debug, which cannot have it, passed, saying why.
        for build_type, flags, status in (("Debug", ["-O0", "-g"], 0),
                                          ("Release", ["-O3"], 1),
                                          ("RelWithDebInfo", ["-O2", "-g"], 1),
                                          ("MinSizeRel", ["-Os"], 1),
                                          ("Release", ["-O3", "-D_FORTIFY_SOURCE=3"], 0)):
            with self.subTest(build_type=build_type, flags=flags):
                build = os.path.join(self.scratch, build_type + "".join(flags))
                os.makedirs(build)
                with open(os.path.join(build, "CMakeCache.txt"), "w", encoding="utf-8") as f:
                    f.write(f"CMAKE_BUILD_TYPE:STRING={build_type}\n")
                program = os.path.join(build, "reads")
                subprocess.run(["g++", *flags, *hardened, "reads.cpp", "-o", program],
                               check=True, timeout=120, cwd=self.scratch)
                checked = run(["bash", HARDENED, build, program])
                self.assertEqual(checked.returncode, status, checked.stdout + checked.stderr)
                self.assertEqual("FORTIFY's checked functions are not asked for" in checked.stdout,
                                 build_type == "Debug", checked.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
