"""The test server serves as a web host would: WebAssembly as
application/wasm, which browsers need to compile a module as it arrives
(the window tests' page fetches its own), and the folder's page's policy
in a header.
Usage: python3 -m unittest tests.test_web_server   (from the checkout's top)"""

import os
import tempfile
import unittest
import urllib.request

from scripts import web_server

PAGE = ('<!DOCTYPE html><html><head><meta http-equiv="Content-Security-Policy" '
        'content="default-src \'self\'"></head><body></body></html>')


class WebServer(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for name, data in (("index.html", PAGE.encode()), ("test.wasm", b"\0asm\1\0\0\0")):
            with open(os.path.join(folder.name, name), "wb") as f:
                f.write(data)
        self.server, self.url = web_server.start(folder.name)
        self.addCleanup(self.server.stop)

    def get(self, path):
        with urllib.request.urlopen(self.url + path, timeout=30) as response:
            return response.headers, response.read()

    def test_webassembly_is_served_as_application_wasm(self):
        headers, body = self.get("test.wasm")
        self.assertEqual(headers.get_content_type(), "application/wasm")
        self.assertEqual(body, b"\0asm\1\0\0\0")

    def test_the_pages_own_policy_comes_in_a_header(self):
        headers, _ = self.get("")
        # The page's own, and what only a header can carry after it.
        self.assertTrue(headers["Content-Security-Policy"].startswith("default-src 'self'"),
                        headers["Content-Security-Policy"])


if __name__ == "__main__":
    unittest.main()
