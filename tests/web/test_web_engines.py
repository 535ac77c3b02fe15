"""The page as it ships in the other engines a player meets: WebKit (every
iPhone browser's) and Firefox, at device scale 1, by keyboard and mouse
(WebDriver actions): the scenarios every platform plays, the layout in CSS
pixels, the menu bar's keys, the page's policy holding, and what the engine
writes to its console.

Usage: python3 -m tests.web.test_web_engines ENGINE SITE_FOLDER [unittest arguments]
ENGINE: webkit or firefox (engines.py)."""

import json
import os
import sys
import time
import unittest

from scripts import web_server
from tests.e2e.scenarios import Seeds, add_scenarios
from tests.e2e.waiting import wait_until
from tests.web import engines, test_web_e2e
from tests.web.driver import PageDriver
from tests.web.engines import ENGINES
from tests.web.suite import ChecksEachPage, policy_hash, run_on_site, served_copy

ENGINE = None
SITE = None
URL = None
SERVER = None


def setUpModule():
    global SERVER, URL
    SERVER, URL = web_server.start(SITE, reports=True)


def tearDownModule():
    SERVER.stop()


class EngineTest(ChecksEachPage, unittest.TestCase):
    """One browser per class; a fresh page per test, on the real clock."""

    @classmethod
    def setUpClass(cls):
        cls.browser = ENGINES[ENGINE](SERVER)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def start(self):
        self.page = PageDriver(self.browser, URL, seeds=Seeds.running_since(time.time())).open()
        return self.page


class Scenarios(EngineTest):
    pass


class Layout(test_web_e2e.LayoutTests, EngineTest):
    scale = 1


class MenuKeys(EngineTest):
    """The menu bar's keys, as the WAI-ARIA menubar pattern has them: the
    page's own handling, which each engine's key events must reach."""
    focused_id = test_web_e2e.KeyTests.focused_id
    expanded = test_web_e2e.KeyTests.expanded
    test_the_menu_bar_by_keyboard_as_the_menubar_pattern = \
        test_web_e2e.MenuTests.test_the_menu_bar_by_keyboard_as_the_menubar_pattern
    test_tab_in_an_open_menu_closes_it_and_the_focus_goes_back_where_it_was = \
        test_web_e2e.KeyTests.test_tab_in_an_open_menu_closes_it_and_the_focus_goes_back_where_it_was
    test_up_on_a_title_opens_its_menu_at_the_last_item_and_home_and_end_go_to_the_ends = \
        test_web_e2e.KeyTests.test_up_on_a_title_opens_its_menu_at_the_last_item_and_home_and_end_go_to_the_ends


class Policy(EngineTest):
    def test_the_policy_refuses_a_string_run_as_script_and_reports_it(self):
        self.start()
        self.page.type("6\t2")
        self.page.click("roll")
        wait_until(lambda: self.page.total() != "", "a roll")
        # A string run as script from a timer: refused and reported. Once its
        # report is in, so is any that the page's load made.
        self.browser.js("try { setTimeout('window.__ran = true', 0); } catch (e) {}")
        reports = []
        wait_until(lambda: reports.extend(self.browser.csp_violations()) or reports, "the refusal's report")
        self.assertEqual(len(reports), 1, reports)
        self.assertTrue(reports[0].startswith("script-src"), reports)
        self.assertIsNone(self.browser.js("return window.__ran === true ? true : null"), "the string never ran")
        self.page = None  # its refusal was the point: on the console too


class Console(EngineTest):
    """What the engine itself says of the page as it loads: a policy it
    cannot parse, say. Shown to be seen by copies of the page: one whose
    policy has a directive no engine knows, one whose own script writes to
    the console and throws, beside a script the policy refuses."""

    def visit(self, server, url, expecting=()):
        """The console of one visit: until the page has run and its worker
        has asked for every file it keeps; expecting, until a line holding
        each of those texts is written too (Firefox hands its content's
        messages to its parent process, where they are read, in their own
        time)."""
        with open(os.path.join(SITE, "..", "web-files.json"), encoding="utf-8") as f:
            files = json.load(f)
        start = len(server.requested)
        asked = lambda: server.requested[start:]  # noqa: E731
        if hasattr(self.browser, "console_of_a_visit"):
            return self.browser.console_of_a_visit(url, asked, files)
        self.browser.console_errors()  # what came before
        self.browser.driver.get(url)
        wanted = {"/" + name.removeprefix("./") for name in files}
        wait_until(lambda: wanted <= set(asked()), "the page and its worker's files asked for", timeout=60)
        console = self.browser.console_errors()
        wait_until(lambda: console.extend(self.browser.console_errors())
                   or all(any(text in line for line in console) for text in expecting),
                   f"the console written: {', '.join(expecting)}")
        return console

    def test_the_page_loads_with_no_console_message_and_each_file_once(self):
        start = len(SERVER.requested)
        self.assertEqual(self.visit(SERVER, URL), [])
        self.assertEqual(self.browser.csp_violations(), [])
        visit = SERVER.requested[start:]
        page = visit[:visit.index("/service-worker.js")]  # before the worker, which caches them all again
        self.assertEqual(sorted(page), sorted(set(page)), "each file fetched once")

    def test_a_policy_the_engine_cannot_parse_is_seen(self):
        unknown = lambda page: page.replace("default-src 'self';", "default-src 'self'; unknown-src 'self';", 1)
        with served_copy(SITE, unknown, reports=True) as (server, url, _):
            console = self.visit(server, url, expecting=["unknown-src"])
        self.assertTrue(console, "the engine's complaint seen")
        self.assertTrue(all("unknown-src" in line for line in console), console)

    # What a copy of the page's own scripts do as it loads, and the text the
    # console must then show: each kind of message a fault of the page makes.
    NOISE = {
        "console.error('ludoria: an error at load');": "ludoria: an error at load",
        "console.warn('ludoria: a warning at load');": "ludoria: a warning at load",
        "setTimeout(() => { throw new Error('ludoria: thrown at load'); });": "ludoria: thrown at load",
    }

    def test_what_the_pages_own_scripts_say_as_it_loads_is_seen(self):
        def noisy(page):
            noise = "\n".join(self.NOISE) + "\n"
            # A script of the page's own, allowed by its hash as the page's are,
            # then one that the policy refuses.
            page = page.replace("script-src ", f"script-src {policy_hash(noise)} ", 1)
            return page.replace("<script>", f"<script>{noise}</script>\n<script>0</script>\n<script>", 1)
        with served_copy(SITE, noisy, reports=True) as (server, url, _):
            console = self.visit(server, url, expecting=[*self.NOISE.values(), "script-src"])
        for text in [*self.NOISE.values(), "script-src"]:
            with self.subTest(text):
                self.assertTrue(any(text in line for line in console), console)


class WebKitConsoleLines(unittest.TestCase):
    """Which lines of MiniBrowser's output are the console's, in the forms
    WebKitGTK 2.4x writes them (a page's console call names no source; the
    engine's messages do; either with or without the script's place)."""
    LINES = {
        "http://127.0.0.1:33049/noise.js:1:14: CONSOLE ERROR ludoria: an error at load": True,
        "http://127.0.0.1:33049/noise.js:2:13: CONSOLE WARN ludoria: a warning at load": True,
        "http://127.0.0.1:33049/noise.js:3:12: CONSOLE LOG a log": True,
        "http://127.0.0.1:33049/noise.js:3:51: CONSOLE JS ERROR Error: ludoria: thrown at load": True,
        "http://127.0.0.1:33049/:5:1: CONSOLE SECURITY ERROR Refused to execute a script because its hash, "
        "its nonce, or 'unsafe-inline' does not appear in the script-src directive": True,
        "CONSOLE SECURITY ERROR Refused to connect to http://example.invalid/x because it appears in neither "
        "the connect-src directive nor the default-src directive": True,
        "CONSOLE ERROR an error": True,
        "SpiRegistry daemon is running with well-known name - org.a11y.atspi.Registry": False,
        "(MiniBrowser:4711): GLib-GIO-WARNING **: 15:20:01.000: Unexpected reply from the portal": False,
    }

    def setUp(self):
        if ENGINE != "webkit":
            self.skipTest("WebKit's output")

    def test_every_form_of_console_line_and_nothing_else_is_read_as_the_console(self):
        for line, console in self.LINES.items():
            with self.subTest(line):
                self.assertEqual(engines._webkit_console(line), console)


def main():
    global ENGINE
    if len(sys.argv) < 3 or sys.argv[1] not in ENGINES:
        print(__doc__, file=sys.stderr)
        return 2
    ENGINE = sys.argv.pop(1)
    add_scenarios(Scenarios, f"web-{ENGINE}")
    print(f"the page in {ENGINE}", file=sys.stderr)
    return run_on_site(sys.modules[__name__])


if __name__ == "__main__":
    sys.exit(main())
