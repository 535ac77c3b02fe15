"""The test command's last check, scripts/home-untouched.sh, against a home
folder of its own: what appeared after the mark is reported and fails the
run, however much there is; what was there before, and the checkout inside
the home folder, are not.
Usage: python3 -m unittest tests.test_home_untouched   (from the checkout's top)"""

import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts", "home-untouched.sh")
MARKED_AT = 1_800_000_000  # file times are set, never waited for


def touch(path, when):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8"):
        pass
    os.utime(path, (when, when))


class HomeUntouched(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.TemporaryDirectory()
        self.addCleanup(self.top.cleanup)
        self.home = os.path.join(self.top.name, "home")
        self.checkout = os.path.join(self.home, "src", "ludoria")
        self.mark = os.path.join(self.top.name, "mark")
        touch(self.mark, MARKED_AT)
        touch(os.path.join(self.home, ".bashrc"), MARKED_AT - 100)
        touch(os.path.join(self.checkout, "build", "made-by-the-tests"), MARKED_AT + 100)

    def check(self):
        return subprocess.run(["bash", SCRIPT, self.mark, self.checkout], env={**os.environ, "HOME": self.home},
                              capture_output=True, text=True, timeout=60)

    def test_nothing_new_passes(self):
        run = self.check()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("nothing new", run.stdout)

    def test_what_appeared_fails_and_is_named(self):
        cases = [  # how many files appeared, how many are listed
            (1, 1),
            (20, 20),
            (25, 20),  # more than are listed: still a failure, with the count
            (500, 20),
        ]
        for appeared, listed in cases:
            with self.subTest(appeared=appeared):
                self.setUp()
                for n in range(appeared):
                    touch(os.path.join(self.home, ".cache", "tool", f"file{n:03}"), MARKED_AT + 100)
                run = self.check()
                self.assertEqual(run.returncode, 1)
                self.assertIn(f"wrote {appeared} files into {self.home}", run.stderr)
                named = [line for line in run.stderr.splitlines() if line.startswith(self.home + "/.cache/tool/")]
                self.assertEqual(len(named), listed)


if __name__ == "__main__":
    unittest.main()
