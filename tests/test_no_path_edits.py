"""No script of the checkout edits Python's import path: every script runs as
a module from the checkout's top (python3 -m tests.web.test_web_e2e ...) and
imports the others as packages, so that a folder moved or added cannot make
an import find another file of the same name.
Usage: python3 -m unittest tests.test_no_path_edits   (from the checkout's top)"""

import ast
import os
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED = {".git", "node_modules", "__pycache__"}


def path_edits(source, filename="<source>"):
    """The lines of source that reach for the import path: sys.path in any
    use, path taken from sys, or site.addsitedir."""
    lines = []
    for node in ast.walk(ast.parse(source, filename)):
        if isinstance(node, ast.Attribute) and isinstance(node.value, ast.Name):
            if (node.value.id, node.attr) in {("sys", "path"), ("site", "addsitedir")}:
                lines.append(node.lineno)
        elif isinstance(node, ast.ImportFrom) and node.module in {"sys", "site"}:
            if any(alias.name in {"path", "addsitedir"} for alias in node.names):
                lines.append(node.lineno)
    return sorted(lines)


def scripts(top):
    for folder, folders, files in os.walk(top):
        # Build folders (build, build-wasm, ...) hold copies and generated files.
        folders[:] = [f for f in folders if f not in SKIPPED and not f.startswith("build")]
        for name in files:
            if name.endswith(".py"):
                yield os.path.join(folder, name)


class NoPathEdits(unittest.TestCase):
    def test_what_counts_as_an_edit(self):
        for source, expected in [
            ("import sys\nsys.path.insert(0, 'scripts')\n", [2]),
            ("import sys\nsys.path.append('x')\n", [2]),
            ("import sys\nsys.path[:0] = ['x']\n", [2]),
            ("import sys\nsys.path = ['x']\n", [2]),
            ("from sys import path\npath.insert(0, 'x')\n", [1]),
            ("import site\nsite.addsitedir('x')\n", [2]),
            ("from site import addsitedir\naddsitedir('x')\n", [1]),
            ("import sys\nprint(sys.argv, sys.platform)\n", []),
            ("import os\nos.path.join('a', 'b')\n", []),
            ("from scripts import web_server\n", []),
        ]:
            with self.subTest(source=source):
                self.assertEqual(path_edits(source), expected)

    def test_no_script_of_the_checkout_edits_the_import_path(self):
        found = list(scripts(TOP))
        self.assertIn(os.path.abspath(__file__), found, "the walk reaches the tests themselves")
        edits = {}
        for script in found:
            with open(script, encoding="utf-8") as source:
                lines = path_edits(source.read(), script)
            if lines:
                edits[os.path.relpath(script, TOP)] = lines
        self.assertEqual(edits, {}, "scripts that edit the import path, with the lines")


if __name__ == "__main__":
    unittest.main()
