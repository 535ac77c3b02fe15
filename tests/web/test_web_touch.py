"""The page on phones and tablets, as it ships, in headless Chromium's
device emulation (the device's size, a mobile user agent, touch as the
primary pointer) and driven by a finger (WebDriver touch pointer actions):
the window fitted to each device with the design's proportions kept; every
target's size and hit area; the fields' text size; taps as a player taps;
rotation and the on-screen keyboard; the scenarios every platform plays, by
touch; what a screen reader is given, unchanged.

Usage: python3 -m tests.web.test_web_touch SITE_FOLDER [unittest arguments]
AXE: the path of axe-core's axe.min.js (from npm, pinned, in the build area)."""

import os
import sys
import unittest

from scripts import web_server
from tests.e2e.expected_layout import CONTROLS
from tests.e2e.scenarios import CLOCK, Roll, add_scenarios
from tests.e2e.waiting import wait_until
from tests.web import target_size
from tests.web.browser import Browser, ax_value
from tests.web.devices import DEVICES, TouchDriver, emulate, stop_emulating, tap
from tests.web.driver import PageDriver
from tests.web.suite import ChecksEachPage, run_on_site

SITE = None
URL = None
AXE = os.environ.get("AXE")
SERVER = None

PHONE = DEVICES["phone 390x844"]
MARGIN = 12        # CSS px the page keeps around the fitted window
TABLET_SCALE = 2   # where the scale stops growing, as the README says
FINGER = 44        # CSS px, a hit area a finger is sure of

# The window's drawn box, its scale (drawn over laid-out size) both ways,
# and the viewport's size.
WINDOW = """
const w = document.querySelector('.window');
const r = w.getBoundingClientRect();
return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        scaleX: r.width / w.offsetWidth, scaleY: r.height / w.offsetHeight,
        width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
        scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
        zoom: visualViewport.scale};
"""

# The text size drawn, in CSS px: the element's font through every scale
# above it.
DRAWN_FONT = """
const e = document.querySelector(arguments[0]);
return parseFloat(getComputedStyle(e).fontSize) * e.getBoundingClientRect().height / e.offsetHeight;
"""

# Every control's drawn box, and each hit area as the union of its own box
# and its control's, in CSS px.
HITS = """
const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const controls = Array.from(document.querySelectorAll('.menu-title, #Form1 > :not(.description)'))
  .filter((e) => getComputedStyle(e).visibility !== 'hidden');
const hits = Array.from(document.querySelectorAll('.hit')).filter((h) => !h.hidden).map((h) => {
  const [a, b] = [box(h), box(document.getElementById(h.dataset.for))];
  return [h.dataset.for, [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])]];
});
return {controls: controls.map((e) => [e.id, box(e)]), hits};
"""


def setUpModule():
    global SERVER, URL
    SERVER, URL = web_server.start(SITE)


def tearDownModule():
    SERVER.stop()


def fitted(w):
    """Whether the window w (WINDOW's) keeps the margin on every side, is
    as large as that allows, and leaves nothing to scroll."""
    rooms = (w["left"], w["top"], w["width"] - w["right"], w["height"] - w["bottom"])
    return (min(rooms) >= MARGIN - 0.01 and min(rooms[0] + rooms[2], rooms[1] + rooms[3]) <= 2 * MARGIN + 1 and
            (w["scrollWidth"], w["scrollHeight"]) == (w["width"], w["height"]))


# A browser places a box to a unit of its layout (Chromium's and WebKit's are
# 1/64 CSS px), drawn at the window's scale: boxes that meet may seem to
# share that much.
LAYOUT_UNIT = 1 / 64 * TABLET_SCALE


def overlap(a, b):
    """The area two (left, top, right, bottom) boxes share, beyond a unit
    of layout along either side."""
    width = min(a[2], b[2]) - max(a[0], b[0])
    height = min(a[3], b[3]) - max(a[1], b[1])
    return width * height if min(width, height) > LAYOUT_UNIT else 0


class TouchTest(ChecksEachPage, unittest.TestCase):
    """One browser for the class; each test starts the page on a device."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(scale=1, clock_seconds=CLOCK)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def start(self, size=PHONE):
        emulate(self.browser, *size)
        self.page = TouchDriver(self.browser, URL).open()
        wait_until(lambda: self.browser.js("return LudoriaFit.room !== null"), "the window fitted")
        return self.page

    def window(self):
        return self.browser.js(WINDOW)

    def tap_on(self, element_id):
        self.page.press_on(self.page.element(element_id))

    def expanded(self, title):
        return self.browser.js("return document.getElementById(arguments[0]).getAttribute('aria-expanded')",
                               title) == "true"

    def assert_within_the_margin(self, w, what):
        """The window drawn MARGIN or more from every edge, and the page not
        scrolling."""
        for side, room in (("left", w["left"]), ("top", w["top"]), ("right", w["width"] - w["right"]),
                           ("bottom", w["height"] - w["bottom"])):
            self.assertGreaterEqual(room, MARGIN - 0.01, f"{what}: the margin on the {side}")
        self.assertEqual((w["scrollWidth"], w["scrollHeight"]), (w["width"], w["height"]), f"{what}: no scrolling")


class FittedTests(TouchTest):
    def assert_inside(self, box, window, what):
        self.assertGreaterEqual(box["left"], 0, what)
        self.assertGreaterEqual(box["top"], 0, what)
        self.assertLessEqual(box["right"], window["width"], what)
        self.assertLessEqual(box["bottom"], window["height"], what)

    def test_the_window_fills_each_device_with_the_designs_proportions(self):
        for device, size in DEVICES.items():
            with self.subTest(device):
                self.start(size)
                w = self.window()
                scale = w["scaleX"]
                self.assertAlmostEqual(w["scaleY"], scale, places=3, msg="scaled as a whole")
                self.assert_within_the_margin(w, "the window on the screen")
                room = min(w["width"] - (w["right"] - w["left"]), w["height"] - (w["bottom"] - w["top"]))
                if device.startswith("tablet"):
                    self.assertAlmostEqual(scale, TABLET_SCALE, places=3, msg="the tablet's scale")
                else:
                    self.assertLessEqual(room, 2 * MARGIN + 1, "as large as the screen allows")
                if device.startswith("phone"):
                    self.assertGreater(scale, 1.2, "larger than the design on a phone")
                if device.startswith("phone") and size[0] < size[1]:
                    self.assertGreaterEqual(w["right"] - w["left"], 0.9 * size[0], "90 % of a phone's width")
                for role, (name, (left, top, width, height), grows) in CONTROLS.items():
                    box = self.browser.js(
                        "const f = document.getElementById('Form1').getBoundingClientRect();"
                        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                        "return [r.left - f.left, r.top - f.top, r.width, r.height];", name)
                    design = [value / scale for value in box]
                    self.assertAlmostEqual(design[0], left, delta=0.05, msg=f"{name} placed as designed")
                    self.assertAlmostEqual(design[1], top, delta=0.05, msg=f"{name} placed as designed")
                    if grows:
                        self.assertGreaterEqual(design[2], width - 0.05, name)
                    else:
                        self.assertAlmostEqual(design[2], width, delta=0.05, msg=f"{name} sized as designed")
                        self.assertAlmostEqual(design[3], height, delta=0.05, msg=f"{name} sized as designed")
                for field in ("edNumberOfSides", "edNumberOfDice", "edBonus"):
                    font = self.browser.js("return parseFloat(getComputedStyle(document.getElementById(arguments[0]))"
                                           ".fontSize)", field)
                    self.assertGreaterEqual(font, 16, f"{field}'s text: no zoom into it as it takes the focus")

    def test_a_menu_and_the_box_fit_and_every_target_meets_the_minimum_size(self):
        for device, size in DEVICES.items():
            with self.subTest(device):
                self.start(size)
                w = self.window()
                self.tap_on("chkBonus")  # the bonus field shown, a target too
                wait_until(lambda: self.page.visible("bonus"), "the bonus field shown")
                self.assertEqual(target_size.failures(target_size.targets(self.browser)), [], "as started")
                for title in ("mnuFile", "mnuOptions"):
                    self.tap_on(title)
                    wait_until(lambda: self.expanded(title), f"{title} opened by a tap")
                    menu = self.browser.js("const r = document.getElementById(arguments[0]).nextElementSibling"
                                           ".getBoundingClientRect();"
                                           "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};",
                                           title)
                    self.assert_inside(menu, w, f"{title}'s menu on the screen")
                    rows = self.browser.js("return Array.from(document.getElementById(arguments[0])"
                                           ".nextElementSibling.children).map((e) => e.getBoundingClientRect().height)",
                                           title)
                    for row in rows:
                        self.assertAlmostEqual(row, FINGER, delta=0.5, msg=f"{title}'s rows a finger's height")
                    self.assertEqual(target_size.failures(target_size.targets(self.browser)), [], f"{title} open")
                    self.tap_on("Label3")  # outside the menu: closes it
                    wait_until(lambda: not self.expanded(title), "a tap outside the menu closes it")
                self.tap_on("btnRoll")  # the fields empty: refused
                wait_until(self.page.box_shown, "the refusal box")
                box = self.browser.js("const r = document.querySelector('dialog[open]').getBoundingClientRect();"
                                      "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};")
                self.assert_inside(box, w, "the box on the screen")
                ok = self.browser.js("return document.querySelector('dialog[open] button').getBoundingClientRect()"
                                     ".height")
                self.assertGreaterEqual(ok, FINGER, "OK a finger's height")
                self.assertGreaterEqual(self.browser.js(DRAWN_FONT, "dialog[open] .box-text"),
                                        self.browser.js(DRAWN_FONT, "#Label1"), "the box's text scaled as the window's")
                self.assertEqual(target_size.failures(target_size.targets(self.browser)), [], "with the box")
                self.page.press_on(self.browser.driver.find_element("css selector", "dialog[open] button"))
                wait_until(lambda: not self.page.box_shown(), "OK tapped: the box closed")

    def test_every_hit_area_is_a_fingers_and_meets_no_other_control(self):
        for device, size in DEVICES.items():
            with self.subTest(device):
                self.start(size)
                self.tap_on("chkBonus")
                wait_until(lambda: self.page.visible("bonus"), "the bonus field shown")
                measured = self.browser.js(HITS)
                hits = dict(measured["hits"])
                w = self.window()
                self.assertEqual(sorted(hits), sorted(["mnuFile", "mnuOptions", "edNumberOfSides", "edNumberOfDice",
                                                       "chkBonus", "edBonus", "btnRoll"]))
                for name, hit in hits.items():
                    # Where the window is drawn below the design's size (a folded phone on its
                    # side), its controls stand closer than a finger's width: stopped half way,
                    # the areas are short of 44, never of the 24 WCAG asks.
                    least = FINGER if w["scaleX"] >= 1 else target_size.SIZE
                    self.assertGreaterEqual(hit[2] - hit[0], least - 0.01, f"{name}'s hit area's width")
                    self.assertGreaterEqual(hit[3] - hit[1], least - 0.01, f"{name}'s hit area's height")
                    self.assertGreaterEqual(min(hit[:2]), 0, f"{name}'s hit area on the screen")
                    self.assertLessEqual(hit[2], w["width"], f"{name}'s hit area on the screen")
                    self.assertLessEqual(hit[3], w["height"], f"{name}'s hit area on the screen")
                    for other, box in measured["controls"] + measured["hits"]:
                        if other != name:
                            self.assertEqual(overlap(hit, box), 0, f"{name}'s hit area reaches {other}")

    def test_hit_areas_stop_half_way_to_a_neighbour_and_at_the_margin(self):
        self.start()
        # (box, neighbours, bounds) -> the hit area, for a want of 44
        cases = [
            ((0, 0, 20, 20), [], (-100, -100, 100, 100), (-12, -12, 32, 32)),
            # a neighbour to the right: stopped half way, the rest taken on the left
            ((0, 0, 20, 20), [(30, 0, 50, 20)], (-100, -100, 100, 100), (-19, -12, 25, 32)),
            ((0, 0, 20, 20), [(0, 24, 20, 40)], (-100, -100, 100, 100), (-12, -22, 32, 22)),
            # a neighbour whose box it would not reach, but whose hit area it would
            ((0, 0, 20, 20), [(0, 36, 20, 56)], (-100, -100, 100, 100), (-12, -16, 32, 28)),
            # diagonal neighbours: stopped along the axis with the wider gap
            ((0, 0, 20, 20), [(-10, -30, 0, -2)], (-100, -100, 100, 100), (-12, -1, 32, 43)),
            ((0, 0, 20, 20), [(28, 26, 40, 40)], (-100, -100, 100, 100), (-20, -12, 24, 32)),
            # the margin's edge: on the left the rest goes right; held both ways, it stays short
            ((0, 0, 20, 20), [], (-4, -6, 100, 24), (-4, -6, 40, 24)),
            # neighbours on both sides: short of 44, touching neither
            ((0, 0, 20, 20), [(-6, 0, -2, 20), (26, 0, 40, 20)], (-100, -100, 100, 100), (-1, -12, 23, 32)),
            ((0, 0, 60, 50), [(62, 0, 80, 50)], (-100, -100, 100, 100), (0, 0, 60, 50)),
        ]
        for box, neighbours, bounds, expected in cases:
            with self.subTest(box=box, neighbours=neighbours, bounds=bounds):
                as_dict = "({left: a[0], top: a[1], right: a[2], bottom: a[3]})"
                hit = self.browser.js(
                    f"const d = (a) => {as_dict};"
                    "const h = LudoriaFit.hitBox(d(arguments[0]), arguments[1].map(d), 44, d(arguments[2]));"
                    "return [h.left, h.top, h.right, h.bottom];", box, neighbours, bounds)
                self.assertEqual(tuple(hit), expected)

    def test_a_tap_beside_a_control_in_its_hit_area_acts_on_it(self):
        self.start(DEVICES["phone 360x640"])  # where each hit area reaches beyond its control
        self.page.listen()

        def beside(name):
            """A point in the control's hit area, outside its drawn box."""
            hit, box = self.browser.js(
                "const b = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };"
                "return [b(document.querySelector('.hit[data-for=\"' + arguments[0] + '\"]')),"
                "        b(document.getElementById(arguments[0]))];", name)
            x = (box[0] + box[2]) / 2
            if box[1] - hit[1] >= 3:
                return x, (hit[1] + box[1]) / 2
            self.assertGreaterEqual(hit[3] - box[3], 3, f"{name}'s hit area reaches beyond it")
            return x, (box[3] + hit[3]) / 2

        for field, text in (("edNumberOfSides", "6"), ("edNumberOfDice", "2")):
            tap(self.browser, *beside(field))
            wait_until(lambda: self.page.focused() == {"edNumberOfSides": "sides", "edNumberOfDice": "dice"}[field],
                       f"{field} focused by a tap beside it")
            self.page.type(text)
        tap(self.browser, *beside("chkBonus"))
        wait_until(lambda: self.page.visible("bonus"), "the check box ticked by a tap beside it")
        tap(self.browser, *beside("edBonus"))
        wait_until(lambda: self.page.focused() == "bonus", "the bonus field focused by a tap beside it")
        self.page.type("1")
        tap(self.browser, *beside("btnRoll"))
        wait_until(lambda: self.page.total() == str(Roll(6, 2, 1).total(CLOCK)), "a roll by a tap beside Roll")
        # (the title tapped beside, the menu open after it)
        for title, opened in (("mnuOptions", "mnuOptions"), ("mnuFile", "mnuFile"), ("mnuFile", None),
                              ("mnuFile", "mnuFile"), ("mnuOptions", "mnuOptions"), ("mnuOptions", None)):
            tap(self.browser, *beside(title))
            wait_until(lambda: [t for t in ("mnuFile", "mnuOptions") if self.expanded(t)] == ([opened] if opened else []),
                       f"a tap beside {title}: {opened or 'no menu'} open")
        self.assertEqual(self.browser.js("return window.__heard.length"), 1, "one roll")

    def test_the_menus_open_choose_and_close_by_tap(self):
        self.start()
        self.page.type("6\t2")
        self.page.listen()
        for item, then in (("mnuRoll", lambda: self.page.total() == str(Roll(6, 2).total(CLOCK))),
                           ("mnuReSeed", lambda: True)):
            self.tap_on("mnuOptions")
            wait_until(lambda: self.expanded("mnuOptions"), "Options opened by a tap")
            self.tap_on(item)
            wait_until(lambda: not self.expanded("mnuOptions"), f"{item} chosen by a tap: the menu closed")
            wait_until(then, f"{item} done")
        self.tap_on("btnRoll")  # reseeded from the same frozen second: the sequence again
        wait_until(lambda: self.browser.js("return window.__heard.length") == 2, "the second roll")
        self.assertEqual(self.page.total(), str(Roll(6, 2).total(CLOCK)))
        labels = self.browser.js(DRAWN_FONT, "#Label1")
        self.tap_on("mnuFile")
        wait_until(lambda: self.expanded("mnuFile"), "File opened by a tap")
        self.tap_on("mnuExit")
        self.assertEqual(self.page.wait_exit(), 0)
        again = self.browser.js("return document.getElementById('startAgain').getBoundingClientRect().height")
        self.assertGreaterEqual(again, FINGER, "Start Ludoria again a finger's height")
        for shown in ("#ended", "#startAgain"):
            self.assertGreaterEqual(self.browser.js(DRAWN_FONT, shown), labels, f"{shown} scaled as the window was")

    def test_after_a_tap_outside_closes_a_menu_the_keys_act_again(self):
        self.start()
        self.page.type("6\t2")
        self.page.listen()
        self.tap_on("mnuOptions")
        wait_until(lambda: self.expanded("mnuOptions"), "Options opened by a tap")
        self.tap_on("Label3")  # outside the menu: closes it, and presses nothing
        wait_until(lambda: self.page.focused() == "dice", "the menu closed, the focus back in its field")
        self.page.type("\t\t")  # past the check box, to Roll
        wait_until(lambda: self.browser.js("return document.activeElement.id") == "btnRoll", "Roll focused")
        self.page.press(" ")
        wait_until(lambda: self.page.total() == str(Roll(6, 2).total(CLOCK)), "a roll by Space on Roll")

    def test_a_tap_anywhere_on_the_check_boxs_caption_ticks_it(self):
        self.start()
        box = self.browser.js("const r = document.getElementById('chkBonus').getBoundingClientRect();"
                              "return [r.left, r.top, r.width, r.height];")
        for at, checked in ((0.95, True), (0.5, False), (0.05, True)):
            tap(self.browser, box[0] + at * box[2], box[1] + box[3] / 2)
            wait_until(lambda: self.page.checked() == checked, f"ticked {checked} by a tap at {at:.0%} of it")

    def test_two_quick_taps_on_roll_are_two_rolls_and_nothing_zooms(self):
        self.start()
        self.page.type("6\t2")
        self.page.listen()
        x, y = self.browser.js("const r = document.getElementById('btnRoll').getBoundingClientRect();"
                               "return [r.left + r.width / 2, r.top + r.height / 2];")
        tap(self.browser, x, y, times=2, pause=0.03)
        wait_until(lambda: self.page.total() == str(Roll(6, 2, nth=2).total(CLOCK)), "the second roll")
        self.assertEqual(self.browser.js("return window.__heard.length"), 2, "two rolls heard")
        self.tap_on("edNumberOfSides")
        wait_until(lambda: self.page.focused() == "sides", "the field focused by a tap")
        self.assertEqual(self.window()["zoom"], 1, "the page not zoomed by the taps")

    def test_turned_to_landscape_it_refits_as_if_started_so(self):
        landscape = DEVICES["phone landscape 844x390"]
        self.start(landscape)
        started = self.window()
        self.start(PHONE)
        self.tap_on("edNumberOfSides")  # a field focused as it turns: the scale still follows the turn
        emulate(self.browser, *landscape)
        wait_until(lambda: self.window()["width"] == landscape[0], "the page turned")
        wait_until(lambda: abs(self.window()["scaleX"] - started["scaleX"]) < 1e-6, "the window refitted")
        self.assertEqual(self.window(), started)

    def test_the_window_refits_when_its_own_size_changes(self):
        # A style sheet that arrives after the program started: the window
        # laid out wider than it was fitted at.
        self.start()
        started = self.window()
        self.browser.js("const sheet = document.styleSheets[0];"
                        "sheet.insertRule('.window { min-width: 288px }', sheet.cssRules.length);")
        wait_until(lambda: self.window()["scaleX"] < started["scaleX"] and fitted(self.window()),
                   "refitted to the wider window")
        self.browser.js("const sheet = document.styleSheets[0]; sheet.deleteRule(sheet.cssRules.length - 1);")
        wait_until(lambda: self.window() == started, "refitted as started")

    def test_a_split_screen_refits_and_an_on_screen_keyboard_does_not(self):
        shorter = PHONE[1] - 444  # the page's height left, 400: by a split screen or a keyboard that resizes it
        outside = (PHONE[0] / 2, PHONE[1] - 4)  # the page below the window, far from every hit area
        # (what the fingers did, whether a keyboard has come up): a keyboard
        # comes up for a field a finger puts the focus in, and goes with the focus.
        cases = (
            ("nothing: the focus where the program put it", [], False),
            ("a tap beside the window: no field focused", [outside], False),
            ("a tap on a field", ["edNumberOfSides"], True),
            ("a tap on a field, then beside the window", ["edNumberOfSides", outside], False),
        )
        for what, taps, keyboard in cases:
            with self.subTest(what):
                self.start()
                before = self.window()
                for at in taps:
                    if isinstance(at, str):
                        self.tap_on(at)
                        wait_until(lambda: self.browser.js("return document.activeElement.id") == at, f"{at} focused")
                    else:
                        tap(self.browser, *at)
                        wait_until(lambda: self.browser.js("return document.activeElement === document.body"),
                                   "no field focused")
                emulate(self.browser, PHONE[0], shorter)
                wait_until(lambda: self.browser.js("return LudoriaFit.room.height") == shorter,
                           "the page's new size seen")
                if keyboard:
                    self.assertEqual(self.window()["scaleX"], before["scaleX"], "the scale as it was")
                else:
                    self.assert_within_the_margin(self.window(), "refitted to the shorter page")


class MouseTests(TouchTest):
    def test_with_a_mouse_the_window_keeps_the_designs_size_unless_it_cannot_fit(self):
        for size, fits in (((390, 844), True), ((800, 600), True), ((200, 240), False), ((1366, 250), False)):
            with self.subTest(size=size):
                self.with_a_mouse(*size)
                self.page = PageDriver(self.browser, URL).open()
                wait_until(lambda: self.browser.js("return LudoriaFit.room !== null"), "the window fitted")
                self.assertFalse(self.browser.js("return matchMedia('(pointer: coarse)').matches"))
                if fits:
                    self.assertEqual(self.window()["scaleX"], 1)
                else:
                    # Fitted first with the scroll bars of a page that overflowed, then without.
                    wait_until(lambda: fitted(self.window()), "the window fitted with the margin, nothing to scroll")
                    self.assertLess(self.window()["scaleX"], 1)
                self.assertEqual(self.pointers_fit(), (0, "11px"), "no hit areas for a mouse, and the design's font")
                self.page.click("roll")  # the fields empty: refused
                wait_until(self.page.box_shown, "the refusal box")
                ok = self.browser.js("return document.querySelector('dialog[open] button').getBoundingClientRect()"
                                     ".height")
                self.assertGreaterEqual(ok, target_size.SIZE, "OK the design's 24 px, not let through by its spacing")

    def with_a_mouse(self, width, height):
        stop_emulating(self.browser)
        self.browser.cdp("Emulation.setDeviceMetricsOverride",
                         {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def pointers_fit(self):
        """The hit areas shown, and the fields' text size."""
        return (self.browser.js("return document.querySelectorAll('.hit:not([hidden])').length"),
                self.browser.js("return getComputedStyle(document.getElementById('edNumberOfSides')).fontSize"))

    def test_a_mouse_and_a_finger_exchanged_without_a_reload_refit_the_window(self):
        self.with_a_mouse(*PHONE)
        self.page = PageDriver(self.browser, URL).open()
        wait_until(lambda: self.browser.js("return LudoriaFit.room !== null"), "the window fitted")
        # (the pointer taken up, its hit areas and the fields' text)
        for pointer, fit in (("a finger", (6, "16px")), ("a mouse", (0, "11px")), ("a finger", (6, "16px"))):
            with self.subTest(pointer):
                if pointer == "a finger":
                    emulate(self.browser, *PHONE)
                else:
                    self.with_a_mouse(*PHONE)
                wait_until(lambda: self.pointers_fit() == fit, f"with {pointer}: {fit}")


class ReaderAndAuditTests(TouchTest):
    # What a screen reader is given of the window: each node's role and name.
    def tree(self):
        return [(ax_value(n, "role"), ax_value(n, "name")) for n in self.browser.ax_nodes()
                if not n.get("ignored") and ax_value(n, "role") not in ("RootWebArea", "generic", "none")]

    def test_a_screen_reader_is_given_the_same_at_every_scale(self):
        stop_emulating(self.browser)
        self.browser.cdp("Emulation.setDeviceMetricsOverride",
                         {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        self.page = TouchDriver(self.browser, URL).open()
        desktop = self.tree()
        self.assertIn(("button", "Roll"), desktop)
        for device, size in DEVICES.items():
            with self.subTest(device):
                self.start(size)
                self.assertEqual(self.tree(), desktop)

    @unittest.skipUnless(AXE, "AXE names axe-core's axe.min.js")
    def test_no_violation_on_a_phone_as_started_with_a_menu_and_the_box(self):
        self.start()
        self.assertEqual(self.browser.axe_violations(AXE), [], "as started")
        self.tap_on("mnuOptions")
        wait_until(lambda: self.expanded("mnuOptions"), "the menu open")
        self.assertEqual(self.browser.axe_violations(AXE), [], "with a menu open")
        self.tap_on("Label3")
        wait_until(lambda: not self.expanded("mnuOptions"), "the menu closed")
        self.tap_on("btnRoll")
        wait_until(self.page.box_shown, "the refusal box")
        self.assertEqual(self.browser.axe_violations(AXE), [], "with the box")


class ScenariosByTouch(TouchTest):
    pass


add_scenarios(ScenariosByTouch, "web")


if __name__ == "__main__":
    sys.exit(run_on_site(sys.modules[__name__]))
