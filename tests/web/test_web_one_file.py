"""The page as one file, in Chromium, WebKit or Firefox: a first visit makes
one request before the window is ready, with nothing on the console and no
violation of the page's policy; the policy allows the page's inline
elements by the hashes of the bytes served, and an element changed by one
byte is refused, reported, and does not run.

Usage: python3 -m tests.web.test_web_one_file ENGINE SITE_FOLDER [unittest arguments]
ENGINE: chromium (browser.py), webkit or firefox (engines.py)."""

import functools
import html.parser
import http.client
import socket
import sys
import threading
import unittest
import urllib.request

from scripts import web_server
from tests.e2e.waiting import wait_until
from tests.web.browser import Browser
from tests.web.engines import ENGINES
from tests.web.suite import policy_hash, run_on_site, served_copy, with_script_first

ENGINE = None
SITE = None

# Chromium alone runs a script before the page's own: there the moment the
# window is ready is read from the page (the focus reaching the first field,
# as bench/web_start.py reads it), and Resource Timing asked what started before.
READY = """
window.__ready = null;
document.addEventListener('focusin', (e) => {
  if (e.target.id === 'edNumberOfSides' && window.__ready === null) window.__ready = performance.now();
});
"""
FIRST_FIELD_FOCUSED = "return document.activeElement !== null && document.activeElement.id === 'edNumberOfSides'"


class _Inline(html.parser.HTMLParser):
    """The text of each inline script and style element, and the page's policy."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.elements, self.policy, self._open = [], None, None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag in ("script", "style") and "src" not in attributes:
            self._open = (tag, [])
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == "content-security-policy":
            self.policy = attributes.get("content")

    def handle_data(self, data):
        if self._open:
            self._open[1].append(data)

    def handle_endtag(self, tag):
        if self._open and tag == self._open[0]:
            self.elements.append((tag, "".join(self._open[1])))
            self._open = None


def directive(policy, name):
    for part in policy.split(";"):
        words = part.split()
        if words and words[0] == name:
            return words[1:]
    raise AssertionError(f"no {name} in {policy}")


class _Gate:
    """A test server that answers the first request and holds every later
    one until opened: a page that needs a second response to start cannot."""

    def __init__(self, site):
        self.open = threading.Event()
        self.answered = 0
        gate = self

        class Held(web_server.Handler):
            def do_GET(self):
                if gate.answered and not gate.open.wait(60):
                    self.send_error(503)
                    return
                gate.answered += 1
                super().do_GET()

        self.server = web_server.Server(
            ("127.0.0.1", 0), functools.partial(Held, directory=site, policy=web_server.page_policy(site)),
            reports=[])
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.open.set()
        self.server.stop()


def open_browser(server):
    if ENGINE == "chromium":
        browser = Browser()
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": READY})
        return browser
    return ENGINES[ENGINE](server)


def console(browser):
    """Every console message since last asked, of any level."""
    return browser.console() if ENGINE == "chromium" else browser.console_errors()


def navigate(browser, url):
    """Asks for url and returns at once: the page's load is not waited for,
    so that a server holding a later request cannot hold the test."""
    browser.js("window.location.href = arguments[0]", url)


class FirstVisit(unittest.TestCase):
    def test_the_window_is_ready_after_one_response_with_nothing_on_the_console(self):
        gate = _Gate(SITE)
        browser = open_browser(gate.server)
        try:
            console(browser)  # what the browser said before the page
            navigate(browser, gate.url)
            wait_until(lambda: browser.js(FIRST_FIELD_FOCUSED), "the window ready, all but the page held back",
                       timeout=30)
            self.assertEqual(gate.answered, 1, "one response before the window was ready")
            gate.open.set()
            # The rest of the visit (the manifest, the worker and what it keeps)
            # is asked for once the window is up; the visit ends when the worker
            # controls the page.
            wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                       "the worker installed and in control", timeout=60)
            if ENGINE == "chromium":
                # Held requests enter Resource Timing only once answered, with
                # the time they were asked for. The tab's icon is the browser's
                # own request, made as the page's load ends (which, the module
                # being compiled apart, may come before the window is ready),
                # and nothing waits for it.
                ready = browser.js("return window.__ready")
                started = browser.js(
                    "const icons = Array.from(document.querySelectorAll('link[rel=icon]'), (l) => l.href);"
                    "return performance.getEntriesByType('resource')"
                    ".filter((e) => e.startTime <= arguments[0] && !icons.includes(e.name)).map((e) => e.name)", ready)
                self.assertEqual(started, [], "no request but the page's before the window was ready")
                self.assertEqual(len(browser.js("return performance.getEntriesByType('navigation')")), 1)
            self.assertEqual(browser.csp_violations(), [], "the page's policy was never violated")
            self.assertEqual(console(browser), [], "nothing on the console")
        finally:
            browser.quit()
            gate.stop()

    def test_the_window_starts_in_an_engine_that_cannot_read_base64_into_bytes_itself(self):
        # Uint8Array.fromBase64 is recent (Chromium 140, Safari 18.2, Firefox
        # 133); older phones decode the module through atob. The copy's page
        # takes it away before its own scripts, allowed by its hash, and says
        # on its root element what is left (Firefox's driver sees the page's
        # globals through a wrapper of its own, its elements as they are).
        older = ("delete Uint8Array.fromBase64;"
                 "document.documentElement.dataset.fromBase64 = typeof Uint8Array.fromBase64;")
        with served_copy(SITE, lambda page: with_script_first(page, older), reports=True) as (server, url, _):
            browser = open_browser(server)
            try:
                console(browser)
                browser.driver.get(url)
                wait_until(lambda: browser.js(FIRST_FIELD_FOCUSED), "the window ready", timeout=30)
                self.assertEqual(browser.js("return document.documentElement.dataset.fromBase64"), "undefined")
                self.assertEqual(browser.csp_violations(), [])
                self.assertEqual(console(browser), [])
            finally:
                browser.quit()


class TestServer(unittest.TestCase):
    def test_the_server_sends_without_waiting_for_acknowledgements(self):
        """Nagle's algorithm would hold a response's body, written after its
        headers, for the client's delayed acknowledgement: a delay of the
        server's own in every figure measured through it."""
        server, _ = web_server.start(SITE)
        client = http.client.HTTPConnection(*server.server_address, timeout=30)
        try:
            client.request("GET", "/manifest.webmanifest")
            client.getresponse().read()
            (connection,) = server.connections  # kept open, as HTTP/1.1 keeps it
            self.assertTrue(connection.getsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY))
        finally:
            client.close()
            server.stop()


class Policy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = web_server.start(SITE, reports=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_the_policy_allows_the_inline_elements_served_by_their_hashes_and_nothing_else_inline(self):
        with urllib.request.urlopen(self.url, timeout=30) as response:
            served = response.read().decode("utf-8")
        page = _Inline()
        page.feed(served)
        scripts = [text for tag, text in page.elements if tag == "script"]
        styles = [text for tag, text in page.elements if tag == "style"]
        self.assertEqual((len(scripts), len(styles)), (2, 1), "the module's script, the program's, the style sheet")
        self.assertEqual(sorted(directive(page.policy, "script-src")),
                         sorted([policy_hash(text) for text in scripts] + ["'wasm-unsafe-eval'"]))
        self.assertEqual(directive(page.policy, "style-src"), [policy_hash(text) for text in styles])
        for word in ("'unsafe-inline'", "'unsafe-eval'", "'unsafe-hashes'"):
            self.assertNotIn(word, page.policy)
        self.assertEqual(directive(page.policy, "default-src"), ["'self'"])

    def test_a_first_visit_is_sent_no_comment(self):
        with urllib.request.urlopen(self.url, timeout=30) as response:
            served = response.read().decode("utf-8")
        page = _Inline()
        page.feed(served)
        self.assertNotIn("<!--", served)
        # The program's script is the closure compiler's, where it is installed.
        (style,) = [text for tag, text in page.elements if tag == "style"]
        (loader,) = [text for tag, text in page.elements if tag == "script" and "DecompressionStream" in text]
        self.assertNotIn("/*", style)
        self.assertEqual([line for line in loader.splitlines() if line.lstrip().startswith("//")], [])

    def test_an_inline_element_changed_by_one_byte_is_refused_reported_and_never_runs(self):
        with open(f"{SITE}/index.html", encoding="utf-8") as f:
            served = f.read()
        # (what changes, one byte of it as served and as changed, the directive
        # that refuses it, true in the loaded page if it never ran)
        changes = [
            ("the module's script", "var Module = ((compiled)", "var Module =\t((compiled)", "script-src",
             "return typeof Module === 'undefined' || !('instantiateWasm' in Module)"),
            ("the program's script", '"Ludoria has ended."', '"Ludoria has ended!"', "script-src",
             "return typeof LudoriaDom === 'undefined'"),
            ("the style sheet", ".visually-hidden {", ".visually-hidden\t{", "style-src",
             "return getComputedStyle(document.querySelector('h1')).position !== 'absolute'"),
        ]
        browser = open_browser(self.server)
        try:
            for name, old, new, refusing, not_run in changes:
                with self.subTest(name):
                    self.assertEqual(served.count(old), 1, f"{old} once in the page")
                    changed = lambda _page: served.replace(old, new)
                    with served_copy(SITE, changed, reports=True) as (server, url, _):
                        if ENGINE != "chromium":
                            browser.server = server
                            browser.reports_seen = 0
                        browser.driver.get(url)
                        wait_until(lambda: browser.js("return document.readyState === 'complete'"), "loaded")
                        reports = []
                        wait_until(lambda: reports.extend(browser.csp_violations()) or reports,
                                   f"the refusal of {name} reported")
                        self.assertTrue(all(r.startswith(refusing) for r in reports), reports)
                        self.assertTrue(browser.js(not_run), f"{name} never ran")
                    console(browser)  # the refusal was the point: on the console too
        finally:
            browser.quit()


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in ("chromium", *ENGINES):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    ENGINE = sys.argv.pop(1)
    sys.exit(run_on_site(sys.modules[__name__]))
