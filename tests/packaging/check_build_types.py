#!/usr/bin/env python3
"""What the standard build types other than the tested one give, each from a
configure of its own (the test command builds and tests RelWithDebInfo only):
- FORTIFY asked exactly where the compiler optimises: in every type but
  Debug, where it cannot work and warns (an error under -Werror);
- in a build that records no compiler switches (MinSizeRel: no debug
  information), the code hardening check reported skipped by CTest, not
  failed: the program is built there and the check run as CTest runs it.
Usage: check_build_types.py SOURCE_DIR SCRATCH_DIR (SCRATCH_DIR is emptied,
and removed afterwards)"""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

SOURCE, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:3]) if __name__ == "__main__" else ("", "")
TYPES = ("Debug", "Release", "RelWithDebInfo", "MinSizeRel")


def run(command, timeout=600):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:  # say what failed, not only that it did
        raise RuntimeError(f"{shlex.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done


def configure(build_type, name, *options):
    folder = os.path.join(SCRATCH, name)
    run(["cmake", "-S", SOURCE, "-B", folder, "-G", "Ninja", f"-DCMAKE_BUILD_TYPE={build_type}",
         "-DLUDORIA_BENCH=OFF", "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON", *options])
    return folder


class BuildTypes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        os.makedirs(SCRATCH)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(SCRATCH, ignore_errors=True)

    def test_fortify_is_asked_exactly_where_the_compiler_optimises(self):
        for build_type in TYPES:
            with self.subTest(build_type=build_type):
                # The engine alone: the same options reach every part.
                folder = configure(build_type, build_type + "-engine", "-DLUDORIA_GUI=OFF", "-DBUILD_TESTING=OFF",
                                   "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
                with open(os.path.join(folder, "compile_commands.json"), encoding="utf-8") as f:
                    commands = [shlex.split(c["command"]) for c in json.load(f)]
                self.assertTrue(commands, "the engine is compiled")
                for command in commands:
                    levels = [a for a in command if re.fullmatch(r"-O[0-9sgz]?|-Ofast", a)]
                    optimised = bool(levels) and levels[-1] not in ("-O0", "-Og")
                    self.assertEqual(optimised, build_type != "Debug", shlex.join(command))
                    self.assertEqual("-D_FORTIFY_SOURCE=3" in command, optimised, shlex.join(command))

    def test_without_debug_information_the_code_hardening_check_is_reported_skipped(self):
        folder = configure("MinSizeRel", "MinSizeRel", "-DBUILD_TESTING=ON")
        run(["cmake", "--build", folder, "--target", "ludoria", "-j", "4"], timeout=1800)
        checked = subprocess.run(["ctest", "--test-dir", folder, "-R", "^code_hardening$", "--no-tests=error",
                                  "--output-on-failure"], capture_output=True, text=True, timeout=300)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("code_hardening (Skipped)", checked.stdout)


if __name__ == "__main__":
    del sys.argv[1:3]
    unittest.main(verbosity=2)
