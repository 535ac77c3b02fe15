"""End-to-end under Wayland: the real executable as a native Wayland client
of sway (headless), typed at and clicked through the compositor's virtual
keyboard and pointer, read over the accessibility bus. The scenarios are
the shared ones (scenarios.py), through a driver with the X one's
interface; the cases here are what a Wayland session changes.
Run through run_wayland.sh, which gives it an unprivileged user and a
D-Bus session of its own."""

import os
import shutil
import subprocess
import tempfile
import unittest

import pyatspi

from tests.e2e.compositor import Sway, VirtualInput
from tests.e2e.expected_layout import CONTROLS as DESIGN, REFUSAL_CAPTION, WINDOW_CAPTION
from tests.e2e.harness import DEFAULT_TIMEOUT, Ludoria, program_environment, remove_faketime_files, wait_until
from tests.e2e.scenarios import CLOCK, Seeds, add_scenarios
from tests.e2e.test_ludoria import CONTROLS, Driver

EXECUTABLE = os.environ.get("LUDORIA_EXECUTABLE", "build/app/ludoria")
VIRTUAL_INPUT = os.environ.get("LUDORIA_VIRTUAL_INPUT", "build/tests/e2e/wayland/virtual_input")
# The design's client area, below the menu bar: the window's outer size on
# Windows less the frame and title bar that Windows draws there.
CLIENT_AREA = (226, 277)


class WaylandLudoria(Ludoria):
    """One run of the program as a Wayland client of sway; what is read over
    AT-SPI is the X harness's, input and windows are the compositor's."""

    def __init__(self, executable, sway, keyboard_and_pointer, clock=None, env=None):
        self.sway, self.input = sway, keyboard_and_pointer
        self.offers = []  # wl-copy processes holding what is pasted
        base = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        base.update(sway.environment(), QT_QPA_PLATFORM="wayland")
        self.process = subprocess.Popen(
            [executable], env=program_environment(base, clock, env),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self.app = wait_until(self._find_app, "the program on the accessibility bus")
            self.window = wait_until(
                lambda: self.find(role=pyatspi.ROLE_FRAME, name=WINDOW_CAPTION), "the main window")
            self.view = wait_until(lambda: self.view_named(WINDOW_CAPTION), "sway's view of the main window")
        except BaseException:
            self.process.kill()  # no stray program left behind by a failed start
            self.process.wait(timeout=10)
            remove_faketime_files(self.process.pid)
            raise

    def view_named(self, title):
        """sway's node for the program's window titled title, or None."""
        return next((view for view in self.sway.views(self.process.pid) if view.get("name") == title), None)

    def content_origin(self, view):
        """Where the window's content (its surface's window geometry) starts in the layout."""
        return view["rect"]["x"] + view["window_rect"]["x"], view["rect"]["y"] + view["window_rect"]["y"]

    def client_area(self):
        """The window's content as sway shows it, less the menu bar: (width, height)."""
        view = self.view_named(WINDOW_CAPTION)
        bar = self.find(pyatspi.ROLE_MENU_BAR, root=self.window)
        _, _, _, bar_height = bar.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return view["window_rect"]["width"], view["window_rect"]["height"] - bar_height

    # --- input through the compositor ---------------------------------------

    def click(self, accessible):
        x, y, width, height = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        left, top = self.content_origin(self.view_named(WINDOW_CAPTION))
        self.input.click(left + x + width // 2, top + y + height // 2)

    def press(self, key, modifiers=()):
        self.input.press(key, modifiers)

    def type(self, text):
        self.input.type(text)

    def paste(self, text):
        """Ctrl+V with text on the clipboard, offered by wl-copy through sway's
        data-control protocol; each offer lasts until the program stops."""
        offer = subprocess.Popen(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8"],
                                 env=dict(os.environ, **self.sway.environment()), stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        earlier, self.offers = self.offers, self.offers + [offer]
        offer.stdin.write(text.encode())
        offer.stdin.close()
        # An offer ends when another takes the clipboard: then this one holds it.
        wait_until(lambda: offer.poll() is None and all(o.poll() is not None for o in earlier) and self.offering(),
                   "the text on the clipboard")
        self.press("v", ["Control_L"])

    def offering(self):
        """Whether the clipboard offers text."""
        run = subprocess.run(["wl-paste", "--list-types"], env=dict(os.environ, **self.sway.environment()),
                             capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        return run.returncode == 0 and "text/plain;charset=utf-8" in run.stdout.split()

    def focus_main_window(self):
        self.sway.command(f"[con_id={self.view['id']}] focus")
        wait_until(lambda: self.window.getState().contains(pyatspi.STATE_ACTIVE),
                   "the main window to become active")

    def close_window(self):
        """What sway's kill (its close binding) sends: xdg_toplevel.close."""
        self.sway.command(f"[con_id={self.view['id']}] kill")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except Exception:
                self.process.kill()
                self.process.wait(timeout=10)
        for offer in self.offers:
            offer.kill()
            offer.wait(timeout=10)
        remove_faketime_files(self.process.pid)
        self.process.stdout.close()
        self.process.stderr.close()


class WaylandDriver(Driver):
    """The scenarios' driver over Wayland: the X driver's reading, the
    compositor's input, and the box found as the compositor shows it."""

    def paste(self, text):
        """Ctrl+V with text on the clipboard, offered by wl-copy (through sway's
        data-control protocol) until the program has taken it."""
        self.app.paste(text)

    def refusal(self, test):
        """Reads the box, checks that the compositor shows it as a window of
        the program's own with the keyboard's focus, then presses Enter on
        its OK button as a person would: the first key after it opened."""
        app = self.app
        box = wait_until(lambda: app.dialog(REFUSAL_CAPTION), "the refusal box")
        texts = [n.name for n in app.find_all(pyatspi.ROLE_LABEL, root=box)]
        buttons = [n.name for n in app.find_all(pyatspi.ROLE_PUSH_BUTTON, root=box)]
        view = wait_until(lambda: app.view_named(REFUSAL_CAPTION), "its window in sway")
        wait_until(lambda: (app.view_named(REFUSAL_CAPTION) or {}).get("focused"), "the box focused by sway")
        wait_until(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), "the box to be active")
        test.assertEqual(view.get("type"), "floating_con", "the box stands over the window, not tiled beside it")
        app.press("Return")
        wait_until(lambda: app.dialog(REFUSAL_CAPTION) is None, "the box to close on the first Enter")
        wait_until(lambda: app.window.getState().contains(pyatspi.STATE_ACTIVE), "the main window active again")
        return texts, buttons, False  # Qt's accessible tree shows no icon; the window tests check it


class SwayCase(unittest.TestCase):
    """A sway and its input for the class; a program for each test."""

    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="sway-")
        cls.sway = Sway(cls.folder, scale=cls.scale)
        try:
            cls.input = VirtualInput(VIRTUAL_INPUT, cls.sway)
        except BaseException:
            cls.sway.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.input.stop()
        cls.sway.stop()
        shutil.rmtree(cls.folder)

    def launch(self, **kwargs):
        app = WaylandLudoria(EXECUTABLE, self.sway, self.input, clock=CLOCK, **kwargs)
        self.addCleanup(app.stop)
        app.focus_main_window()
        return app


class SwayEndToEnd(SwayCase):
    def start(self):
        driver = WaylandDriver(self.launch())
        driver.seeds = Seeds.frozen_at(CLOCK)
        self.addCleanup(driver.close)  # before the program stops
        return driver

    def test_the_window_is_native_with_its_caption_in_the_compositors_title(self):
        app = self.launch()
        view = app.view
        self.assertEqual(view.get("shell"), "xdg_shell", "a native Wayland window, not one through Xwayland")
        self.assertEqual(view.get("name"), WINDOW_CAPTION, "the caption, whole, as sway titles the window")


add_scenarios(SwayEndToEnd, "wayland")


class ClientArea:
    """Under Wayland nothing tells a program the size of the frame around it
    (sway draws its title bar outside the window, Qt draws its own inside):
    the window holds the design's client area, and the outer size follows."""

    def test_the_client_area_is_the_designs_and_the_controls_lie_where_designed(self):
        self.assertEqual([output["scale"] for output in self.sway.message("-t", "get_outputs")], [self.scale])
        app = self.launch()
        seen = []

        def designed():
            seen[:] = [app.client_area()]
            return seen[0] == CLIENT_AREA
        try:
            wait_until(designed, f"the client area {CLIENT_AREA} (logical pixels)")
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen {seen}") from None
        bar = app.find(pyatspi.ROLE_MENU_BAR, root=app.window).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        _, bar_top, _, bar_height = bar
        for role in ("sides", "roll"):  # the top and the bottom of the design
            name, (left, top, width, height), _ = DESIGN[role]
            control = app.find(*CONTROLS[role]).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            with self.subTest(control=role):
                self.assertEqual((control[0], control[1] - bar_top - bar_height, control[2], control[3]),
                                 (left, top, width, height))


class SwayClientArea(ClientArea, SwayCase):
    pass


class SwayClientAreaAtTwiceTheScale(ClientArea, SwayCase):
    scale = 2


if __name__ == "__main__":
    unittest.main(verbosity=2)
