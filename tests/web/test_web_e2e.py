"""The page as it ships (the web build's folder, served as a static host
serves it) in a real headless Chromium: the scenarios every platform plays,
at device scale factors 1 and 2; the layout in CSS pixels; what a screen
reader is given; an accessibility audit; the page installable and working
offline; its Content-Security-Policy never violated.

Usage: python3 -m tests.web.test_web_e2e SITE_FOLDER [unittest arguments]
AXE: the path of axe-core's axe.min.js (from npm, pinned, in the build area)."""

import base64
import json
import math
import os
import re
import shutil
import sys
import tempfile
import unittest
import zlib

from selenium.webdriver.common.by import By

from scripts import web_server
from tests.e2e.expected_layout import CONTROLS, MENUS, WINDOW_BOUNDS, WINDOW_CAPTION
from tests.e2e.scenarios import CLOCK, Roll, add_scenarios
from tests.e2e.waiting import wait_until
from tests.web import target_size
from tests.web.browser import Browser, ax_property, ax_value
from tests.web.driver import PageDriver
from tests.web.suite import ChecksEachPage, run_on_site, served_copy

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


class PageTest(ChecksEachPage, unittest.TestCase):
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
        # Family names as each engine writes them: quoted (Chromium, Firefox) or
        # bare where that is unambiguous (WebKitGTK 2.54).
        families = [family.strip().strip('"') for family in font[0].split(",")]
        self.assertEqual(families[:4], ["MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans"],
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
        self.assertEqual(self.browser.axe_violations(AXE), [], f"axe-core: no violation {state}")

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

    def test_a_press_outside_an_open_menu_closes_it_and_presses_nothing(self):
        self.start()
        self.page.type("6\t2")
        self.page.listen()
        for pressed, _focus in (("roll", "dice"), ("sides", "dice"), ("check", "dice")):
            with self.subTest(pressed):
                self.page.click("mnuOptions")
                wait_until(lambda: self.browser.js("return document.getElementById('mnuOptions')"
                                                   ".getAttribute('aria-expanded')") == "true", "Options open")
                self.page.click(pressed)
                wait_until(lambda: self.browser.js("return document.getElementById('mnuOptions')"
                                                   ".getAttribute('aria-expanded')") == "false", "Options closed")
                wait_until(lambda: self.page.focused() == _focus, "the focus back where it was")
                self.assertEqual(self.page.total(), "", "no roll")
                self.assertFalse(self.page.checked(), "not ticked")
        self.page.click("roll")
        wait_until(lambda: self.page.total() == str(Roll(6, 2).total(CLOCK)), "the next press rolls")
        self.assertEqual(self.browser.js("return window.__heard.length"), 1)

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


class KeyTests(PageTest):
    """The menu bar's keys as the WAI-ARIA menubar pattern has them, the
    window's keys on every keyboard layout, and a box that blocks them."""

    def focused_id(self):
        return self.browser.js("return document.activeElement && document.activeElement.id")

    def expanded(self, title):
        return self.browser.js("return document.getElementById(arguments[0]).getAttribute('aria-expanded')",
                               title) == "true"

    def key_at(self, code, key, modifiers):
        """One key pressed and released as the keyboard sends it: its place
        (code) and what the layout makes of it (key). modifiers: 1 Alt, 2 Ctrl."""
        virtual_key = ord(code[-1]) if code.startswith("Key") else 0
        for kind in ("rawKeyDown", "keyUp"):
            self.browser.cdp("Input.dispatchKeyEvent", {"type": kind, "modifiers": modifiers, "key": key,
                                                        "code": code, "windowsVirtualKeyCode": virtual_key})

    def test_tab_in_an_open_menu_closes_it_and_the_focus_goes_back_where_it_was(self):
        self.start()
        self.page.click("dice")
        self.page.press("o", ["Alt_L"])
        wait_until(lambda: self.focused_id() == "mnuRoll", "Options open at Roll")
        self.page.press("Tab")
        wait_until(lambda: self.focused_id() == "edNumberOfDice", "the focus back in the field")
        self.assertFalse(self.expanded("mnuOptions"))
        self.assertFalse(self.page.visible("mnuRoll"))

    def test_up_on_a_title_opens_its_menu_at_the_last_item_and_home_and_end_go_to_the_ends(self):
        self.start()
        self.page.press("F10")
        self.page.press("Right")
        wait_until(lambda: self.focused_id() == "mnuOptions", "Options on the bar")
        for key, item in (("Up", "mnuReSeed"), ("Home", "mnuRoll"), ("End", "mnuReSeed"), ("Home", "mnuRoll")):
            with self.subTest(key=key):
                self.page.press(key)
                wait_until(lambda: self.focused_id() == item, f"{key} to {item}")

    def test_the_menu_titles_are_no_tab_stops(self):
        self.start()
        tab_stops = self.browser.js(
            "return Array.from(document.querySelectorAll('#ludoria *')).filter((e) => e.tabIndex >= 0 && "
            "!e.closest('[hidden]')).map((e) => e.id)")
        self.assertEqual(tab_stops, ["edNumberOfSides", "edNumberOfDice", "chkBonus", "btnRoll"],
                         "the window's tab order, nothing of the menu bar")
        self.page.press("Tab", ["Shift_L"])  # from the first field: out of the window, not into its menu bar
        self.assertFalse(self.browser.js("return !!document.activeElement.closest('[role=menubar]')"))

    def test_a_box_blocks_the_windows_keys_as_it_blocks_its_clicks(self):
        self.start()
        self.page.type("999\t2")
        self.page.click("roll")
        wait_until(lambda: self.page.total() == str(Roll(999, 2, nth=1).total(CLOCK)), "the first roll")
        self.page.click("check")  # the bonus shown empty: refused
        self.page.click("roll")
        wait_until(self.page.box_shown, "the refusal box")
        self.page.press("o", ["Alt_L"])
        self.page.press("F10")
        self.page.press("r", ["Control_L"])
        self.assertFalse(self.expanded("mnuOptions"), "no menu opened behind the box")
        self.assertTrue(self.page.box_shown())
        self.assertEqual(self.browser.js("return document.activeElement.textContent"), "OK", "OK keeps the focus")
        self.page.press("Escape")
        wait_until(lambda: not self.page.box_shown(), "the box dismissed")
        self.page.click("check")
        self.page.click("roll")
        # Not reseeded behind the box: the sequence goes on.
        wait_until(lambda: self.page.total() == str(Roll(999, 2, nth=2).total(CLOCK)), "the second roll")

    def test_the_shortcuts_go_by_the_keys_place_on_any_layout(self):
        # A Russian layout: R types "к", O "щ", F "а".
        self.start()
        self.page.type("999\t2")
        self.page.click("roll")
        self.page.click("roll")
        wait_until(lambda: self.page.total() == str(Roll(999, 2, nth=2).total(CLOCK)), "the second roll")
        self.key_at("KeyR", "\u043a", 2)  # Ctrl+R: reseeded from the same frozen second
        self.page.click("roll")
        wait_until(lambda: self.page.total() == str(Roll(999, 2, nth=1).total(CLOCK)), "the sequence again")
        self.assertEqual(self.page.text("dice"), "2", "the page was not reloaded")
        for code, key, title in (("KeyO", "\u0449", "mnuOptions"), ("KeyF", "\u0430", "mnuFile")):
            with self.subTest(title):
                self.key_at(code, key, 1)
                wait_until(lambda: self.expanded(title), f"Alt+{code[-1]} opens {title}")
                self.page.press("Escape")
                self.page.press("Escape")
                wait_until(lambda: not self.expanded(title), "the menu closed")


class TargetSizeTests(PageTest):
    def targets(self):
        return target_size.targets(self.browser)

    def test_the_rule_as_measured(self):
        # Rows of 21 px that meet fail; 24 px rows pass; small ones far apart pass.
        self.assertEqual(target_size.failures({"a": (0, 0, 140, 21), "b": (0, 21, 140, 21)}), ["a", "b"])
        self.assertEqual(target_size.failures({"a": (0, 0, 140, 24), "b": (0, 24, 140, 24)}), [])
        self.assertEqual(target_size.failures({"a": (0, 0, 41, 21), "b": (0, 48, 41, 21)}), [])
        self.assertEqual(target_size.failures({"a": (0, 0, 41, 21), "b": (0, 21, 41, 30)}), ["a"])

    def test_every_target_meets_the_minimum_size_with_each_menu_open_and_with_the_box(self):
        self.start()
        self.page.click("check")  # the bonus field shown, a target too
        wait_until(lambda: self.page.visible("bonus"), "the bonus field shown")
        states = {"as started": None, "File open": "mnuFile", "Options open": "mnuOptions"}
        for state, title in states.items():
            with self.subTest(state):
                if title:
                    self.page.click(title)
                    wait_until(lambda: self.browser.js(
                        "return document.getElementById(arguments[0]).getAttribute('aria-expanded')", title) == "true",
                        f"{title} open")
                targets = self.targets()
                # With a menu open, its bar and items are all there is to press.
                self.assertGreaterEqual(len(targets), 3 if title else 8, targets)
                self.assertEqual(target_size.failures(targets), [], targets)
                if title:
                    self.page.press("Escape")
                    self.page.press("Escape")
        self.page.click("roll")  # the bonus field empty: refused
        wait_until(self.page.box_shown, "the refusal box")
        targets = self.targets()
        self.assertIn("OK", targets)
        self.assertEqual(target_size.failures(targets), [], targets)
        self.page.press("Return")
        wait_until(lambda: not self.page.box_shown(), "the box dismissed")

    def test_what_is_pressed_is_pressed_at_once_with_no_selection_or_callout(self):
        self.start()
        for element_id in ("btnRoll", "chkBonus", "MainMenu1"):
            with self.subTest(element_id):
                style = self.browser.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                                        "return [s.touchAction, s.userSelect, s.webkitTouchCallout || 'none'];",
                                        element_id)
                self.assertEqual(style, ["manipulation", "none", "none"])


class FieldTests(PageTest):
    def test_a_click_on_a_fields_label_puts_the_caret_in_its_field(self):
        self.start()
        for label, field in (("Label2", "dice"), ("Label1", "sides")):
            with self.subTest(label):
                self.page.click(label)
                wait_until(lambda: self.page.focused() == field, f"the focus in the {field} field")

    def test_the_totals_description_is_read_never_drawn(self):
        self.start()
        described_by = self.browser.js("return document.getElementById('lblTotal').getAttribute('aria-describedby')")
        description = self.browser.driver.find_element(By.ID, described_by)
        self.assertEqual(description.get_attribute("textContent"), "Total")
        self.assertFalse(description.is_displayed(), "no text drawn for it")
        self.assertEqual(self.browser.js("return arguments[0].getClientRects().length", description), 0,
                         "it takes no room in the window")
        self.assertEqual(ax_value(self.browser.ax_node_of("lblTotal"), "description"), "Total")


class StartTests(PageTest):
    def test_a_page_without_the_programs_place_ends_it_with_status_1_and_says_why(self):
        elsewhere = lambda page: page.replace('id="ludoria"', 'id="elsewhere"')
        with served_copy(SITE, elsewhere) as (_, url, _):
            self.browser.driver.get(url)
            ended = wait_until(lambda: self.browser.driver.find_elements(By.ID, "ended"), "the program's end")
            self.assertEqual(ended[0].get_attribute("data-status"), "1")
            said = " ".join(message for _level, message in self.browser.console())
            self.assertIn('no element with the id \\"ludoria\\"', said)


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
        self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        self.assertEqual(manifest["orientation"], "any")
        self.assertEqual(self.browser.js("return document.querySelector('meta[name=theme-color]').content"),
                         manifest["theme_color"])

    def test_the_home_screen_icons_a_phone_takes(self):
        from PIL import Image  # only here: the rest of the suite needs no imaging
        with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
        (maskable,) = [icon for icon in manifest["icons"] if icon.get("purpose") == "maskable"]
        with Image.open(os.path.join(SITE, maskable["src"])) as image:
            self.assertEqual(f"{image.width}x{image.height}", maskable["sizes"])
            rgb = image.convert("RGB")
            background = rgb.getpixel((0, 0))
            safe = 0.4 * image.width  # the circle every launcher's shape keeps
            centre = image.width / 2
            outside = [(x, y) for y in range(0, image.height, 4) for x in range(0, image.width, 4)
                       if rgb.getpixel((x, y)) != background and math.hypot(x - centre, y - centre) > safe]
            self.assertEqual(outside, [], "the dice within the safe zone")
        self.start()
        touch = self.browser.js("const l = document.querySelector('link[rel=apple-touch-icon]');"
                                "return [l.getAttribute('href'), l.sizes.value];")
        self.assertEqual(touch[1], "180x180")
        with Image.open(os.path.join(SITE, touch[0])) as image:
            self.assertEqual(image.size, (180, 180))
            self.assertNotIn("A", image.getbands(), "opaque, as iOS shows it")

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
                "Promise.all(['ludoria-0.9.0.0', 'another-page-of-the-site'].map((name) => caches.open(name)"
                "  .then((c) => c.put('index.html', new Response('old'))))).then(() => done());")
            PageDriver(browser, URL).open()
            wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                       "the page controlled by its service worker", timeout=30)
            with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as f:
                current = "ludoria-" + json.load(f)["version"]
            kept = sorted(["another-page-of-the-site", current])
            names = wait_until(lambda: (lambda n: n if sorted(n) == kept else None)(
                browser.driver.execute_async_script("const done = arguments[0]; caches.keys().then(done);")),
                "the old version's cache gone; the new one, and another page's of the same site, kept")
            self.assertEqual(sorted(names), kept)
        finally:
            browser.quit()

    def test_the_policy_lets_no_string_run_as_script(self):
        self.start()
        # From timers, as page code would: DevTools' own evaluation is exempt.
        self.browser.js("setTimeout('window.__ranFromString = true', 0);"
                        "setTimeout(() => { try { window.__madeFunction = typeof new Function('return 1'); }"
                        "  catch (e) { window.__madeFunction = e.name; } }, 0);"
                        "setTimeout(() => { window.__timersRan = true; }, 0);")
        wait_until(lambda: self.browser.js("return window.__timersRan === true"), "the timers run")
        self.assertIsNone(self.browser.js("return window.__ranFromString === undefined ? null : true"))
        self.assertEqual(self.browser.js("return window.__madeFunction"), "EvalError")
        # Each refusal reported by the page's policy, and by its header's where one is sent; a
        # report is an event of its own, which may come after the timers.
        wait_until(lambda: set(self.browser.csp_violations()) == {"script-src eval"}, "the refusals reported")
        self.browser.js("window.__cspViolations = []")  # expected here: not a fault for tearDown
        self.browser.console()

    def caches(self, browser):
        return browser.driver.execute_async_script("const done = arguments[0]; caches.keys().then(done);")

    def test_a_new_version_takes_over_a_tab_left_open(self):
        # The same page served anew as a newer version while a player keeps
        # its tab open: one reload later the tab runs the new version.
        browser = Browser(clock_seconds=CLOCK)
        try:
            with served_copy(SITE) as (_, url, site):
                page = PageDriver(browser, url).open()
                wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                           "the page controlled by its service worker", timeout=30)
                (old,) = self.caches(browser)
                worker = os.path.join(site, "service-worker.js")
                with open(worker, encoding="utf-8") as f:
                    text = f.read()
                self.assertIn(f"'{old}'", text)
                with open(worker, "w", encoding="utf-8") as f:
                    f.write(text.replace(f"'{old}'", f"'{old}-next'"))
                page.open()  # the browser looks for a new worker at each visit
                wait_until(lambda: self.caches(browser) == [f"{old}-next"],
                           "the new version active in the open tab, the old cache gone", timeout=30)
                wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                           "the tab controlled by the new worker", timeout=30)
        finally:
            browser.quit()

    def test_in_a_folder_of_a_site_the_page_works_offline_there(self):
        top = tempfile.mkdtemp(prefix="ludoria-host-")
        browser = Browser(clock_seconds=CLOCK)
        try:
            shutil.copytree(SITE, os.path.join(top, "games", "ludoria"))
            server, url = web_server.start(top, policy=web_server.page_policy(SITE))
            try:
                PageDriver(browser, url + "games/ludoria/").open()
                wait_until(lambda: browser.js("return navigator.serviceWorker.controller !== null"),
                           "the page controlled by a worker of its own folder", timeout=30)
                scope = browser.driver.execute_async_script(
                    "const done = arguments[0]; navigator.serviceWorker.getRegistration().then((r) => done(r.scope));")
                self.assertEqual(scope, url + "games/ludoria/")
            finally:
                server.stop()
        finally:
            browser.quit()
            shutil.rmtree(top)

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


# At device scale 2 as well, what a scale can change: where a click on the
# menus and the labels lands, the targets' drawn sizes (besides the layout
# and the scenarios, above). What no scale can change (the keys, the
# readers' names, the computed colours, the audit, the manifest, the offline
# cache, the start) runs once.
for _class in (MenuTests, TargetSizeTests, FieldTests):
    globals()[_class.__name__ + "AtScale2"] = type(_class.__name__ + "AtScale2", (_class,), {"scale": 2})


def _leb128(data, at):
    """The unsigned LEB128 number at data[at:]: (its value, where it ends)."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


class ModuleTests(unittest.TestCase):
    """The module as it ships, which no browser or scale changes."""

    def test_the_module_throws_by_webassemblys_own_exceptions(self):
        # By JavaScript's exceptions every call that may throw would go out to
        # a trampoline in the program's script (invoke_*): slower, and
        # kilobytes more to send. WebAssembly's own throw a tag the module
        # defines (section 13). Both are read from the page, which carries
        # the module deflated, in base64, as its loader's one long string.
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            page = f.read()
        packed = re.findall(r"'([A-Za-z0-9+/=]{1000,})'", page)
        self.assertEqual(len(packed), 1, "the page carries one module")
        module = zlib.decompress(base64.b64decode(packed[0]), -15)
        self.assertEqual(module[:8], b"\0asm\1\0\0\0")
        sections, at = [], 8
        while at < len(module):  # each section: its id, its size (LEB128), its bytes
            section, (size, at) = module[at], _leb128(module, at + 1)
            sections.append(section)
            at += size
        self.assertIn(13, sections, "the module defines its exceptions' tag")
        self.assertNotIn("invoke_", page)


if __name__ == "__main__":
    sys.exit(run_on_site(sys.modules[__name__]))
