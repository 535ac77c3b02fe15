"""The web zip as a host receives it: one folder named after the program and
version, holding the site exactly as built (every file, byte for byte, and
nothing else), with the license and the notices of what the WebAssembly
links. Usage: check_web_zip.py ZIP SITE_FOLDER"""

import os
import sys
import unittest
import zipfile

if __name__ == "__main__":
    ZIP, SITE = sys.argv.pop(1), sys.argv.pop(1)


class WebZip(unittest.TestCase):
    def setUp(self):
        self.zip = zipfile.ZipFile(ZIP)
        self.addCleanup(self.zip.close)
        self.folder = os.path.splitext(os.path.basename(ZIP))[0] + "/"

    def test_one_folder_holding_the_site_as_built_and_nothing_else(self):
        self.assertRegex(self.folder, r"^Ludoria-\d+\.\d+\.\d+\.\d+-web/$")
        shipped = {name[len(self.folder):]: self.zip.read(name) for name in self.zip.namelist()
                   if not name.endswith("/") and name.startswith(self.folder)}
        self.assertEqual([n for n in self.zip.namelist() if not n.startswith(self.folder)], [], "all in one folder")
        built = {}
        for folder, _, files in os.walk(SITE):
            for name in files:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    built[os.path.relpath(path, SITE).replace(os.sep, "/")] = f.read()
        self.assertEqual(sorted(shipped), sorted(built))
        for name, data in built.items():
            with self.subTest(name):
                self.assertEqual(shipped[name], data, "byte for byte as built")
        for name in ("index.html", "service-worker.js", "manifest.webmanifest"):
            self.assertIn(name, shipped)

    def test_the_license_and_the_notices_of_what_it_links(self):
        self.assertIn("MIT License", self.zip.read(self.folder + "LICENSE.txt").decode("utf-8"))
        notices = self.zip.read(self.folder + "THIRD-PARTY-NOTICES.txt").decode("utf-8")
        for part in ("musl", "libc++", "libc++abi", "compiler-rt"):
            self.assertIn(part, notices)


if __name__ == "__main__":
    unittest.main(verbosity=2)
