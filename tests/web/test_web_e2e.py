"""The page as it ships (the web build's folder, served as a static host
serves it) in a real headless Chromium: the scenarios every platform plays,
at device scale factors 1 and 2; the layout in CSS pixels; what a screen
reader is given; an accessibility audit; the page installable and working
offline; its Content-Security-Policy never violated.

Usage: python3 -m tests.web.test_web_e2e SITE_FOLDER [unittest arguments]
AXE: the path of axe-core's axe.min.js (from npm, pinned, in the build area)."""

import json
import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By

from scripts import web_server
from tests.e2e.expected_layout import CONTROLS, MENUS, REFUSAL, WINDOW_BOUNDS, WINDOW_CAPTION
from tests.e2e.scenarios import CLOCK, Roll, add_scenarios
from tests.e2e.waiting import wait_until
from tests.web.browser import Browser, ax_property, ax_value
from tests.web.driver import ELEMENT, PageDriver

SITE = None
URL = None
AXE = os.environ.get("AXE")
SERVER = None

# The Windows build's window at 96 pixels per inch, which the client area of
# the page's window matches: sizing frame and padded border, caption, menu bar.
FRAME, CAPTION, MENU_BAR = 8, 23, 20
CLIENT = (WINDOW_BOUNDS[2] - 2 * FRAME, WINDOW_BOUNDS[3] - FRAME - CAPTION - MENU_BAR - FRAME)


def setUpModule():
    global SERVER, URL
    SERVER, URL = web_server.start(SITE)


def tearDownModule():
    SERVER.stop()


class PageTest(unittest.TestCase):
    """One browser per class, at the class's scale; a fresh page per test."""
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(scale=cls.scale, clock_seconds=CLOCK)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def start(self):
        self.page = PageDriver(self.browser, URL).open()
        return self.page

    def tearDown(self):
        if getattr(self, "page", None) is not None:
            self.assertEqual(self.browser.csp_violations(), [], "the page's policy was never violated")
            self.assertEqual(self.browser.console_errors(), [], "nothing went wrong on the console")


class ScenariosAtScale1(PageTest):
    scale = 1


class ScenariosAtScale2(PageTest):
    scale = 2


add_scenarios(ScenariosAtScale1, "web")
add_scenarios(ScenariosAtScale2, "web")


class LayoutTests:
    def test_every_control_is_at_its_design_bounds_in_css_pixels(self):
        self.start()
        self.assertEqual(self.browser.js("return window.devicePixelRatio"), self.scale)
        self.page.click("check")  # the bonus field shown, to be measured
        wait_until(lambda: self.page.visible("bonus"), "the bonus field shown")
        client = self.browser.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                                 "return [r.width, r.height];")
        self.assertEqual(tuple(client), CLIENT, "the client area a Windows frame leaves at 96 ppi")
        for role, (name, (left, top, width, height), grows) in CONTROLS.items():
            with self.subTest(name):
                box = self.browser.js(
                    "const f = document.getElementById('Form1').getBoundingClientRect();"
                    "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return [r.left - f.left, r.top - f.top, r.width, r.height];", name)
                self.assertEqual(box[:2], [left, top], "placed as designed")
                if grows:
                    self.assertGreaterEqual(box[2], width)
                    self.assertGreaterEqual(box[3], height)
                    self.assertLessEqual(box[0] + box[2], CLIENT[0], "not clipped")
                else:
                    self.assertEqual(box[2:], [width, height])

    def test_the_title_fonts_and_menu_bar_are_the_designs(self):
        self.start()
        self.assertEqual(self.driver_title(), WINDOW_CAPTION)
        font = self.browser.js("const s = getComputedStyle(document.getElementById('Label1'));"
                               "return [s.fontFamily, s.fontSize];")
        self.assertTrue(font[0].startswith('"MS Sans Serif", "Microsoft Sans Serif", Arial, "Liberation Sans"'),
                        font[0])
        self.assertEqual(font[1], "11px")
        self.assertEqual(self.browser.js("return getComputedStyle(document.getElementById('Label3')).fontSize"),
                         "24px")
        for name, (caption, parent, shortcut) in MENUS.items():
            with self.subTest(name):
                element = self.browser.js("return document.getElementById(arguments[0])", name)
                self.assertIsNotNone(element)
                shown = caption.replace("&", "")
                underlined = caption[caption.index("&") + 1]
                self.assertEqual(self.browser.js(
                    "return document.getElementById(arguments[0]).querySelector('u').textContent", name),
                    underlined)
                text = self.browser.js("return document.getElementById(arguments[0]).textContent", name)
                self.assertEqual(text, shown + (shortcut or ""))

    def driver_title(self):
        return self.browser.driver.title


class LayoutAtScale1(LayoutTests, PageTest):
    scale = 1


class LayoutAtScale2(LayoutTests, PageTest):
    scale = 2


class ScreenReaderTests(PageTest):
    def node(self, element_id):
        return self.browser.ax_node_of(element_id)

    def test_fields_total_and_controls_are_given_their_names_roles_and_states(self):
        self.start()
        self.page.click("check")
        wait_until(lambda: self.page.visible("bonus"), "the bonus field shown")
        for element_id, role, name in [("edNumberOfSides", "textbox", "Number of Sides:"),
                                       ("edNumberOfDice", "textbox", "Number of Dice:"),
                                       ("edBonus", "textbox", "Bonus"),
                                       ("chkBonus", "checkbox", "Hit Dice Bonus"),
                                       ("btnRoll", "button", "Roll"),
                                       ("mnuFile", "menuitem", "File"),
                                       ("MainMenu1", "menubar", None)]:
            with self.subTest(element_id):
                node = self.node(element_id)
                self.assertEqual(ax_value(node, "role"), role)
                if name is not None:
                    self.assertEqual(ax_value(node, "name"), name)
        self.assertEqual(ax_property(self.node("chkBonus"), "checked"), "true")
        total = self.node("lblTotal")
        self.assertEqual(ax_value(total, "role"), "status")
        self.assertEqual(ax_property(total, "live"), "polite")
        self.assertTrue(ax_property(total, "atomic"))
        self.assertEqual(ax_value(total, "description"), "Total")
        self.page.click("mnuOptions")  # an item is read once its menu is open
        wait_until(lambda: self.page.visible("mnuReSeed"), "the Options menu open")
        reseed = self.node("mnuReSeed")
        self.assertEqual(ax_value(reseed, "name"), "ReSeed")
        self.assertEqual(ax_property(reseed, "keyshortcuts"), "Control+R")

    def test_each_roll_is_heard_once_whether_its_total_changed_or_not(self):
        self.start()
        self.page.listen()
        self.page.type("1\t1")
        self.page.click("roll")
        self.page.click("roll")  # the same total again
        self.page.click("dice")
        self.page.press("End")
        self.page.type("\b2")  # sides 1, dice 2: a total of 2
        self.page.click("roll")
        wait_until(lambda: self.page.total() == "2", "the total 2")
        self.assertEqual(self.page.announced(), [("1", "Total"), ("1", "Total"), ("2", "Total")])

    def test_the_exception_box_has_the_stop_icon_read_as_an_error(self):
        self.start()
        self.browser.js("LudoriaDom.messageBox('Out of memory.', 'Ludoria', true)")
        wait_until(self.page.box_shown, "the box")
        icon = next(n for n in self.browser.ax_nodes() if ax_value(n, "role") == "image")
        self.assertEqual(ax_value(icon, "name"), "Error")
        self.page.press("Escape")
        wait_until(lambda: not self.page.box_shown(), "the box dismissed")


@unittest.skipUnless(AXE, "AXE names no axe-core")
class AuditTests(PageTest):
    def audit(self, state):
        if not self.browser.js("return typeof axe !== 'undefined'"):
            with open(AXE, encoding="utf-8") as f:
                self.browser.js(f.read())
        result = self.browser.driver.execute_async_script(
            "const done = arguments[0];"
            "axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations), (e) => done(String(e)));")
        self.assertIsInstance(result, list, result)
        self.assertEqual([(v["id"], [n["target"] for n in v["nodes"]]) for v in result], [],
                         f"axe-core: no violation {state}")

    def test_no_violation_as_started_with_the_bonus_a_menu_and_the_box(self):
        self.start()
        self.audit("as started")
        self.page.type("6\t2")
        self.page.click("check")
        self.page.click("bonus")
        self.page.type("1")
        self.page.click("roll")
        wait_until(lambda: self.page.total() != "", "a total")
        self.audit("with the bonus field and a total")
        self.page.press("o", ["Alt_L"])
        wait_until(lambda: self.page.focused() is None, "the menu open")
        self.audit("with a menu open")
        self.page.press("Escape")
        self.page.press("Escape")
        self.page.click("sides")
        self.page.press("a", ["Control_L"])
        self.page.type("x")
        self.page.click("roll")
        wait_until(self.page.box_shown, "the refusal box")
        self.audit("with the refusal box")


class ThemeTests(PageTest):
    """The system's colours by role: a dark or forced-colours (high contrast)
    theme recolours the window, as it does the desktop's."""

    def colours(self):
        return self.browser.js(
            "return ['Form1', 'edNumberOfSides', 'lblTotal', 'MainMenu1'].map((id) => {"
            "  const s = getComputedStyle(document.getElementById(id));"
            "  return [s.backgroundColor, s.color]; });")

    def emulate(self, features):
        self.browser.cdp("Emulation.setEmulatedMedia", {"features": features})

    def tearDown(self):
        self.emulate([])
        super().tearDown()

    def test_dark_and_forced_colours_recolour_every_part_readably(self):
        self.start()
        light = self.colours()
        self.emulate([{"name": "prefers-color-scheme", "value": "dark"}])
        dark = self.colours()
        for (light_bg, light_fg), (dark_bg, dark_fg) in zip(light, dark):
            self.assertNotEqual(light_bg, dark_bg)
            self.assertNotEqual(light_fg, dark_fg)
        self.emulate([{"name": "forced-colors", "value": "active"},
                      {"name": "prefers-color-scheme", "value": "dark"}])
        self.assertTrue(self.browser.js("return matchMedia('(forced-colors: active)').matches"))
        if AXE:
            for features in ([{"name": "prefers-color-scheme", "value": "dark"}],
                             [{"name": "forced-colors", "value": "active"}]):
                self.emulate(features)
                AuditTests.audit(self, f"under {features[0]['name']}")


class MenuTests(PageTest):
    def test_the_menus_by_mouse(self):
        self.start()
        self.page.type("999\t2")
        self.page.click("mnuOptions")
        self.page.click("mnuRoll")
        wait_until(lambda: self.page.total() == str(Roll(999, 2).total(CLOCK)), "the roll")
        self.assertEqual(self.page.focused(), "dice", "the focus back where it was")
        self.page.click("mnuFile")
        self.page.click("mnuExit")
        self.assertEqual(self.page.wait_exit(), 0)

    def test_the_menu_bar_by_keyboard_as_the_menubar_pattern(self):
        self.start()
        focused = lambda: self.browser.js("return document.activeElement.id")  # noqa: E731
        self.page.press("F10")
        wait_until(lambda: focused() == "mnuFile", "F10 to the bar")
        self.page.press("Right")
        wait_until(lambda: focused() == "mnuOptions", "Right to Options")
        self.page.press("Down")
        wait_until(lambda: focused() == "mnuRoll", "Down opens Options")
        self.page.press("Down")
        wait_until(lambda: focused() == "mnuReSeed", "Down to ReSeed")
        self.page.press("Down")
        wait_until(lambda: focused() == "mnuRoll", "round to Roll")
        self.page.press("Left")
        wait_until(lambda: focused() == "mnuExit", "Left opens File")
        self.assertEqual(self.browser.js("return document.getElementById('mnuOptions').getAttribute('aria-expanded')"),
                         "false")
        self.page.press("Escape")
        wait_until(lambda: focused() == "mnuFile", "Escape back to the bar")
        self.page.press("Escape")
        wait_until(lambda: focused() == "edNumberOfSides", "Escape back to the field")
        self.page.press("F10")
        self.page.press("Right")
        self.page.press("Down")
        wait_until(lambda: focused() == "mnuRoll", "Options > Roll")
        self.page.press("Return")  # chosen: the fields are empty, so refused
        wait_until(self.page.box_shown, "the refusal box")
        self.page.press("Escape")
        wait_until(lambda: focused() == "edNumberOfSides", "the focus back in the field after the box")

    def test_the_ended_page_starts_ludoria_again(self):
        self.start()
        self.page.press("f", ["Alt_L"])
        self.page.press("x")
        self.assertEqual(self.page.wait_exit(), 0)
        self.assertEqual(self.page.focused(), None)
        self.assertEqual(self.browser.js("return document.activeElement.id"), "startAgain")
        self.page.press("Return")
        self.page.open()
        self.assertEqual(self.page.text("total"), "")


class StartTests(PageTest):
    def test_a_page_without_the_programs_place_ends_it_with_status_1_and_says_why(self):
        broken = tempfile.mkdtemp(prefix="ludoria-site-")
        try:
            shutil.copytree(SITE, broken, dirs_exist_ok=True)
            index = os.path.join(broken, "index.html")
            with open(index, encoding="utf-8") as f:
                text = f.read()
            with open(index, "w", encoding="utf-8") as f:
                f.write(text.replace('id="ludoria"', 'id="elsewhere"'))
            server, url = web_server.start(broken)
            try:
                self.browser.driver.get(url)
                ended = wait_until(lambda: self.browser.driver.find_elements(By.ID, "ended"), "the program's end")
                self.assertEqual(ended[0].get_attribute("data-status"), "1")
                said = " ".join(message for _level, message in self.browser.console())
                self.assertIn('no element with the id \\"ludoria\\"', said)
            finally:
                server.stop()
        finally:
            shutil.rmtree(broken)


class InstallableTests(PageTest):
    def test_the_manifest_names_the_program_its_icons_and_standalone_display(self):
        self.start()
        manifest = json.loads(self.browser.js(
            "return fetch('manifest.webmanifest').then((r) => r.text())"))
        self.assertEqual(manifest["name"], "Ludoria")
        self.assertEqual(manifest["display"], "standalone")
        self.assertEqual(manifest["background_color"].lower(), "#f0f0f0")
        sizes = {icon["sizes"] for icon in manifest["icons"]}
        self.assertIn("512x512", sizes)
        for icon in manifest["icons"]:
            with self.subTest(icon["src"]):
                status = self.browser.js("return fetch(arguments[0]).then((r) => r.status)", icon["src"])
                self.assertEqual(status, 200)
        errors = self.browser.cdp("Page.getAppManifest")["errors"]
        self.assertEqual(errors, [])

    def test_after_one_visit_the_page_opens_and_rolls_with_no_network(self):
        # A server of the test's own, taken away afterwards: DevTools' offline
        # emulation alone does not reach the service worker's own requests.
        server, url = web_server.start(SITE)
        stopped = False
        try:
            self.page = PageDriver(self.browser, url).open()
            wait_until(lambda: self.browser.js("return navigator.serviceWorker.controller !== null"),
                       "the page controlled by its service worker", timeout=30)
            cache = self.browser.driver.execute_async_script(
                "const done = arguments[0]; caches.keys().then(done);")
            self.assertEqual(len(cache), 1)
            self.assertTrue(cache[0].startswith("ludoria-1."), cache)
            server.stop()
            stopped = True
            self.browser.cdp("Network.enable")
            self.browser.cdp("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            self.page.open()
            self.page.type("6\t3")
            self.page.click("roll")
            wait_until(lambda: self.page.total() == str(Roll(6, 3).total(CLOCK)), "the roll, offline")
        finally:
            self.browser.cdp("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            if not stopped:
                server.stop()

    def test_a_new_version_replaces_the_old_versions_cache(self):
        browser = Browser(clock_seconds=CLOCK)  # a profile where the page has never been
        try:
            browser.driver.get(URL + "LICENSE.txt")  # the origin, with no worker yet
            browser.driver.execute_async_script(
                "const done = arguments[0];"
                "caches.open('ludoria-0.9.0.0').then((c) => c.put('index.html', new Response('old'))).then(done);")
            PageDriver(browser, URL).open()
            wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                       "the page controlled by its service worker", timeout=30)
            with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as f:
                current = "ludoria-" + json.load(f)["version"]
            names = wait_until(lambda: (lambda n: n if n == [current] else None)(
                browser.driver.execute_async_script("const done = arguments[0]; caches.keys().then(done);")),
                "the old version's cache gone, the new one kept")
            self.assertEqual(names, [current])
        finally:
            browser.quit()

    def test_no_cookie_no_storage_and_no_request_but_the_pages_own_files(self):
        self.start()
        self.page.type("6\t3")
        self.page.click("roll")
        wait_until(lambda: self.page.total() != "", "a total")
        self.assertEqual(self.browser.js("return document.cookie"), "")
        self.assertEqual(self.browser.js("return localStorage.length + sessionStorage.length"), 0)
        requested = self.browser.js("return performance.getEntriesByType('resource').map((e) => e.name)")
        for url in requested:
            self.assertTrue(url.startswith(URL), url)


# Every behaviour at device scale 2 as well: each class above that runs at 1
# gets a twin at 2.
for _name, _class in list(globals().items()):
    if (isinstance(_class, type) and issubclass(_class, PageTest) and _class.scale == 1
            and not _name.endswith("Scale1") and _class is not PageTest):
        globals()[_name + "AtScale2"] = type(_name + "AtScale2", (_class,), {"scale": 2})


def main():
    global SITE
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    SITE = os.path.abspath(sys.argv.pop(1))
    if not os.path.exists(os.path.join(SITE, "index.html")):
        print(f"no index.html in {SITE}", file=sys.stderr)
        return 2
    program = unittest.main(module=__name__, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
