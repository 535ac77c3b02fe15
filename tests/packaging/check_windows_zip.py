"""The Windows zip as a user downloads it: everything in one folder named
after the program and version, the program, and its texts with Windows' line
endings. Usage: check_windows_zip.py ZIP"""

import os
import sys
import unittest
import zipfile

ZIP = sys.argv.pop(1) if __name__ == "__main__" else ""
VERSION = os.environ.get("LUDORIA_VERSION", "")  # the build's, as its CTest entry passes it


class WindowsZip(unittest.TestCase):
    def setUp(self):
        self.zip = zipfile.ZipFile(ZIP)
        self.addCleanup(self.zip.close)
        self.folder = os.path.splitext(os.path.basename(ZIP))[0] + "/"

    def test_everything_is_in_one_folder_named_after_the_program_and_version(self):
        self.assertTrue(VERSION and self.folder.startswith(f"Ludoria-{VERSION}-"), self.folder)
        names = sorted(n for n in self.zip.namelist() if not n.endswith("/"))
        self.assertEqual(names, [self.folder + n for n in ("LICENSE.txt", "README.txt", "THIRD-PARTY-NOTICES.txt",
                                                           "ludoria.exe")])

    def test_texts_have_windows_line_endings(self):
        for name in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
            text = self.zip.read(self.folder + name)
            with self.subTest(name=name):
                self.assertGreater(text.count(b"\r\n"), 3)
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "every line ends in CR LF")

    def test_the_notices_of_what_the_exe_links_are_there(self):
        notices = self.zip.read(self.folder + "THIRD-PARTY-NOTICES.txt").decode("utf-8")
        # winpthreads' own notice, and the runtime exception of GCC's libraries.
        self.assertIn("Files: mingw-w64-libraries/winpthreads/*", notices)
        self.assertIn("License: expat", notices)
        self.assertIn("Permission is hereby granted, free of charge", notices)
        self.assertRegex(notices, r"(?i)GCC RUNTIME LIBRARY EXCEPTION")

    def test_the_readme_says_what_the_zip_and_the_installer_give(self):
        readme = self.zip.read(self.folder + "README.txt").decode("ascii")
        self.assertIn(f"Ludoria {'.'.join(VERSION.split('.')[:2])} ", readme)
        self.assertIn("nothing needs installing", readme)
        self.assertIn(self.folder.rstrip("/") + ".msi", readme)
        self.assertIn("Start-menu shortcut", readme)


if __name__ == "__main__":
    unittest.main(verbosity=2)
