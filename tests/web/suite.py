"""The command line that the page's suites share: the site folder first,
then unittest's own arguments."""

import base64
import contextlib
import hashlib
import os
import shutil
import sys
import tempfile
import unittest

from scripts import web_server


def run_on_site(module):
    """Takes the site folder from the command line into module.SITE and runs
    module's tests; returns the exit status (2 for a wrong command line)."""
    if len(sys.argv) < 2:
        print(module.__doc__, file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv.pop(1))
    if not os.path.exists(os.path.join(site, "index.html")):
        print(f"no index.html in {site}", file=sys.stderr)
        return 2
    module.SITE = site
    program = unittest.main(module=module, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


def policy_hash(text):
    """The source by which a Content-Security-Policy allows text inline: 'sha256-...'."""
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def with_script_first(page, script):
    """The page's text with script run before anything of its own, allowed
    by its hash in the page's policy."""
    for old, new in (("script-src ", f"script-src {policy_hash(script)} "),
                     ('<meta charset="utf-8">\n', f'<meta charset="utf-8">\n<script>{script}</script>\n')):
        if page.count(old) != 1:
            raise ValueError(f"{old!r} not once in the page")
        page = page.replace(old, new)
    return page


class ChecksEachPage:
    """For a suite's TestCase with self.browser: after each test that opened
    the page (self.page), the page's policy was never violated and nothing
    reached the console."""

    def tearDown(self):
        if getattr(self, "page", None) is not None:
            self.assertEqual(self.browser.csp_violations(), [], "the page's policy was never violated")
            self.assertEqual(self.browser.console_errors(), [], "nothing went wrong on the console")


@contextlib.contextmanager
def served_copy(site, change=None, **server_options):
    """Serves a copy of the site folder SITE, its index.html first made
    change(text) where CHANGE is given: yields (server, url, folder), and
    afterwards stops the server and removes the folder. server_options go
    to web_server.start (the policy is read from the copy's own page)."""
    folder = tempfile.mkdtemp(prefix="ludoria-site-")
    try:
        shutil.copytree(site, folder, dirs_exist_ok=True)
        if change is not None:
            index = os.path.join(folder, "index.html")
            with open(index, encoding="utf-8") as f:
                text = f.read()
            with open(index, "w", encoding="utf-8") as f:
                f.write(change(text))
        server, url = web_server.start(folder, **server_options)
        try:
            yield server, url, folder
        finally:
            server.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
