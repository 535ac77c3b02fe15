"""The installer under Wine: msiexec installs the program, its Start-menu
shortcut and its Add or Remove Programs entry; a later version replaces it;
uninstalling removes everything. In a prefix of its own, so that nothing it
installs touches the other tests.
Usage: test_msi.py BUILD_DIR (the Windows build that made the installer)"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from tests.e2e.harness import faketime_library
from tests.e2e.xserver import Xvfb
from tests.windows.wine import Wine

HERE = os.path.dirname(os.path.abspath(__file__))

BUILD = os.path.abspath(sys.argv.pop(1)) if __name__ == "__main__" else ""
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
VERSION = os.environ.get("LUDORIA_VERSION", "")  # the build's, as its CTest entry passes it
# The same with its third part one higher: a later version.
LATER = ".".join(str(int(part) + (i == 2)) for i, part in enumerate(VERSION.split("."))) if VERSION else ""
UPGRADE_CODE = "6F0C1D0E-7A43-4C6B-9B3E-2D5A8E4F1C27"  # the one in CMakeLists.txt
UNINSTALL_KEYS = [r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall"]


def find_msi(build):
    found = glob.glob(os.path.join(build, "Ludoria-*.msi"))
    if len(found) != 1:
        raise RuntimeError(f"expected one installer in {build}, found {found}")
    return found[0]


def build_msi(version, output, exe=None, env=None):
    """The installer of version around exe (the build's ludoria.exe unless
    given), built as the build builds its own, in env (this one's unless given)."""
    exe = exe or os.path.join(BUILD, "app", "ludoria.exe")
    run = subprocess.run(["cmake", "-D", "Wixl=/usr/bin/wixl", "-D", "Msibuild=/usr/bin/msibuild",
                          "-D", "Strip=/usr/bin/i686-w64-mingw32-strip", "-D", f"Faketime={faketime_library()}",
                          "-D", f"Exe={exe}", "-D", f"Staging={os.path.join(BUILD, 'app', 'msi')}",
                          "-D", f"Msi={output}", "-D", "Arch=x86", "-D", f"Version={version}",
                          "-D", f"UpgradeCode={UPGRADE_CODE}", "-P", os.path.join(ROOT, "app", "make_msi.cmake")],
                         timeout=300, capture_output=True, text=True, env=env)
    if run.returncode != 0:  # say what failed, not only that it did
        raise RuntimeError(f"building {output} failed ({run.returncode}):\n{run.stdout}{run.stderr}")
    if "installer step failed" in run.stderr:
        print(run.stderr, file=sys.stderr)  # run once more and passed: shown, not hidden
    return output


def msi_codes(msi):
    """The package code, from the summary, and the product code, from the Property table."""
    summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True, check=True,
                             timeout=60).stdout
    package = next(line.split(":", 1)[1].strip() for line in summary.splitlines()
                   if line.startswith("Revision number"))
    properties = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True, text=True,
                                check=True, timeout=60).stdout
    product = next(line.split("\t")[1].strip() for line in properties.splitlines()
                   if line.startswith("ProductCode\t"))
    return package, product


class PackageCodes(unittest.TestCase):
    """Windows Installer caches a package by its package code: two installers
    of one version around different programs must not share one, or the
    second is taken for the first; they share the product code."""

    def test_another_program_of_the_same_version_is_another_package(self):
        with tempfile.TemporaryDirectory() as scratch:
            other = os.path.join(scratch, "other.exe")  # any other 32-bit program of the build
            shutil.copy(os.path.join(BUILD, "bench", "windows_start", "raw_reference.exe"), other)
            first = msi_codes(build_msi(VERSION, os.path.join(scratch, "ludoria.msi")))
            # Built on another day: strip dates the copy it ships by the clock
            # (or SOURCE_DATE_EPOCH), which must not make it another package.
            day_after = int(os.environ.get("SOURCE_DATE_EPOCH", "1500000000")) + 86400
            later = dict(os.environ, SOURCE_DATE_EPOCH=str(day_after))
            again = msi_codes(build_msi(VERSION, os.path.join(scratch, "again.msi"), env=later))
            another = msi_codes(build_msi(VERSION, os.path.join(scratch, "other.msi"), other))
        self.assertEqual(first, again, "the same program: the same codes")
        self.assertNotEqual(first[0], another[0], "another program: another package code")
        self.assertEqual(first[1], another[1], "the same version: the same product code")


class Dates(unittest.TestCase):
    """The installer is dated SOURCE_DATE_EPOCH whenever it is built, so that
    two builds of one commit make the same bytes: its clock frozen by the
    libfaketime the build found."""

    def test_the_builds_own_installer_is_dated_at_source_date_epoch(self):
        # The build's own rule, as ninja runs it, writing elsewhere; at a date
        # long past, which no running clock can give.
        rule = subprocess.run(["ninja", "-C", BUILD, "-t", "commands", "msi"], capture_output=True, text=True,
                              check=True, timeout=120).stdout.splitlines()[-1]
        epoch = 1500000000
        with tempfile.TemporaryDirectory() as scratch:
            msi = os.path.join(scratch, "dated.msi")
            made = subprocess.run(re.sub(r"-D Msi=\S+", f"-D Msi={msi}", rule), shell=True, timeout=300,
                                  capture_output=True, text=True, env=dict(os.environ, SOURCE_DATE_EPOCH=str(epoch)))
            self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
            summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True, check=True,
                                     timeout=60, env=dict(os.environ, TZ="UTC")).stdout
        dated = time.strftime("%a %b %e %H:%M:%S %Y", time.gmtime(epoch))
        for field in ("Created", "Last saved"):
            self.assertIn(f"{field}: {dated}\n", summary)


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Xvfb()
        cls.prefix = os.path.join(BUILD, "wineprefix-msi")
        # Emptied first: a run that failed midway may have left Ludoria installed.
        cls.wine = Wine(cls.prefix, cls.display, fresh=True)
        cls.msi = find_msi(BUILD)

    @classmethod
    def tearDownClass(cls):
        cls.wine.stop()
        cls.display.stop()

    def msiexec(self, *arguments):
        run = self.wine.run(["msiexec", *arguments, "/qn"], capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def installed_files(self):
        return sorted(glob.glob(self.drive_c("Program Files*", "Ludoria", "*")))

    def shortcuts(self):
        return glob.glob(self.drive_c("**", "Start Menu", "Programs", "Ludoria.lnk"), recursive=True)

    def uninstall_entries(self):
        """Each Add or Remove Programs entry named Ludoria, as its values."""
        entries = []
        for key in UNINSTALL_KEYS:
            run = self.wine.run(["reg", "query", key, "/s"], capture_output=True, text=True, timeout=120)
            entry = {}
            for line in run.stdout.splitlines() + [""]:
                if line.startswith("HKEY_"):
                    entry = {}
                    continue
                parts = line.split(None, 2)
                if len(parts) == 3 and parts[1].startswith("REG_"):
                    entry[parts[0]] = parts[2].strip()
                    if parts[0] == "DisplayName" and parts[2].strip() == "Ludoria":
                        entries.append(entry)
        return entries

    def build(self, version, output):
        return build_msi(version, output)

    def test_installs_upgrades_and_uninstalls(self):
        self.msiexec("/i", self.msi)
        files = [os.path.basename(f) for f in self.installed_files()]
        self.assertEqual(files, ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "ludoria.exe"])
        self.assertEqual(len(self.shortcuts()), 1, "one Start-menu shortcut")
        entries = self.uninstall_entries()
        self.assertEqual(len(entries), 1, entries)
        self.assertEqual(entries[0].get("DisplayVersion"), VERSION)
        self.assertEqual(entries[0].get("Publisher"), "The Ludoria developers")
        # Add or Remove Programs offers removal only, and knows where it is.
        self.assertEqual((entries[0].get("NoModify"), entries[0].get("NoRepair")), ("0x1", "0x1"))
        self.assertRegex(entries[0].get("InstallLocation", ""), r"(?i)Program Files.*\\Ludoria\\?$")

        # The same version rebuilt and installed again: still one entry.
        self.msiexec("/i", self.build(VERSION, os.path.join(self.prefix, "rebuilt.msi")))
        self.assertEqual(len(self.uninstall_entries()), 1, "a reinstall adds no second entry")

        # A later version, built from the same source with only the version changed.
        later = self.build(LATER, os.path.join(self.prefix, "later.msi"))
        self.msiexec("/i", later)
        entries = self.uninstall_entries()
        self.assertEqual([e.get("DisplayVersion") for e in entries], [LATER], "the later one replaced it")
        self.assertEqual(len(self.installed_files()), 3)

        self.msiexec("/x", later)
        self.assertEqual(self.installed_files(), [], "no file left")
        self.assertEqual(glob.glob(self.drive_c("Program Files*", "Ludoria")), [], "no folder left")
        self.assertEqual(self.shortcuts(), [], "no shortcut left")
        self.assertEqual(self.uninstall_entries(), [], "no entry left")


if __name__ == "__main__":
    unittest.main(verbosity=2)
