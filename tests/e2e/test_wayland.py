"""End-to-end under Wayland: the real executable as a native Wayland client,
read over the accessibility bus, of sway (headless), typed at and clicked
through its virtual keyboard and pointer, and of mutter (headless), typed
at, clicked and pasted into through its remote desktop API. The scenarios
are the shared ones (scenarios.py), through drivers with the X one's
interface; the cases here are what a Wayland session changes.
Run through run_wayland.sh, which gives it an unprivileged user and a
D-Bus session of its own."""

import os
import select
import shutil
import subprocess
import tempfile
import unittest

import pyatspi

from tests.e2e.compositor import Sway, VirtualInput, end
from tests.e2e.mutter_session import Mutter, RemoteDesktop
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
            self.view = self.compositor_view()
        except BaseException:
            self.process.kill()  # no stray program left behind by a failed start
            self.process.wait(timeout=10)
            remove_faketime_files(self.process.pid)
            raise

    def compositor_view(self):
        return wait_until(lambda: self.view_named(WINDOW_CAPTION), "sway's view of the main window")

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
        end(self.process)
        kept = False
        if self.offers:
            # Cleared, the offer ends as it would when replaced, and removes
            # its buffer (under /tmp, whatever TMPDIR says).
            subprocess.run(["wl-copy", "--clear"], env=dict(os.environ, **self.sway.environment()),
                           timeout=DEFAULT_TIMEOUT, check=True)
            for offer in self.offers:
                try:
                    offer.wait(timeout=DEFAULT_TIMEOUT)
                except subprocess.TimeoutExpired:
                    offer.kill()
                    offer.wait(timeout=10)
                    kept = True
        remove_faketime_files(self.process.pid)
        self.process.stdout.close()
        self.process.stderr.close()
        if kept:
            raise AssertionError("wl-copy kept its offer after the clipboard was cleared")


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
        self.click_behind(test, view)
        app.press("Return")
        wait_until(lambda: app.dialog(REFUSAL_CAPTION) is None, "the box to close on the first Enter")
        wait_until(lambda: app.window.getState().contains(pyatspi.STATE_ACTIVE), "the main window active again")
        return texts, buttons, False  # Qt's accessible tree shows no icon; the window tests check it


    def click_behind(self, test, box_view):
        """The box is modal: Roll clicked behind it does nothing. Qt takes
        events in order, so once the box has closed on the Enter that comes
        after the click, a click let through would have shown a second box."""
        app = self.app
        roll = app.find(*CONTROLS["roll"])
        x, y, width, height = roll.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        left, top = app.content_origin(app.view_named(WINDOW_CAPTION))
        point = (left + x + width // 2, top + y + height // 2)
        box = box_view["rect"]
        test.assertFalse(box["x"] <= point[0] < box["x"] + box["width"] and box["y"] <= point[1] < box["y"] + box["height"],
                         "Roll is clear of the box")
        app.input.click(*point)
        # The click may take sway's focus to the window: given back as a person would, by the box.
        app.sway.command(f"[con_id={box_view['id']}] focus")
        wait_until(lambda: (app.view_named(REFUSAL_CAPTION) or {}).get("focused"), "the box focused again")
        wait_until(lambda: app.dialog(REFUSAL_CAPTION).getState().contains(pyatspi.STATE_ACTIVE),
                   "the box active again")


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


add_scenarios(SwayEndToEnd, "wayland-sway")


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


class MutterLudoria(WaylandLudoria):
    """The program as a Wayland client of mutter, whose windows nothing
    lists: the window is found over AT-SPI, and on the monitor by a frame of
    the screen cast, and mutter focuses it."""

    outer = None  # the window on the monitor with Qt's frame: (x, y, width, height)
    origin = None  # where its content starts

    def compositor_view(self):
        return None

    def settled(self, desktop):
        """A frame of the screen cast and the window on it, found as what
        differs from the empty desktop, once two frames agree (mutter shows a
        new window growing) and it holds the window's content."""
        _, _, width, height = self.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        seen = [(None, None)]

        def agreed():
            frame = self.input.frame()
            seen.append((frame, frame.changed_from(desktop)))
            box = seen[-1][1]
            return box is not None and box == seen[-2][1] and box[2] >= width and box[3] >= height
        try:
            wait_until(agreed, f"the window ({width}x{height} inside its frame) settled on the screen cast")
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen {seen[-1][1]}") from None
        return seen[-1]

    def locate(self, desktop):
        """Where the window is on the monitor. Qt draws its own title bar
        above the content and even borders on its other sides."""
        _, self.outer = self.settled(desktop)
        _, _, width, height = self.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        x, y, outer_width, outer_height = self.outer
        border = (outer_width - width) // 2
        self.origin = (x + border, y + outer_height - border - height)

    def wait_input(self):
        """mutter drops the first keys and clicks of a remote desktop session
        (its devices are not yet up, whatever the window): a key is typed
        into the sides field until one arrives, then erased; the dice field
        is clicked until it takes the focus (a click more changes nothing),
        then the sides field, where the focus was."""
        sides = self.find(*CONTROLS["sides"])

        def typed():
            self.input.press("1")
            return self.arrived(lambda: self.text_of(sides) != "")
        wait_until(typed, "mutter's keyboard to deliver a key")
        for _ in self.text_of(sides):
            self.input.press("BackSpace")
        wait_until(lambda: self.text_of(sides) == "", "the sides field emptied again")
        for name in ("dice", "sides"):
            field = self.find(*CONTROLS[name])

            def focused():
                self.click(field)
                return self.arrived(lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
            wait_until(focused, f"mutter's pointer to focus the {name} field")

    @staticmethod
    def arrived(condition):
        try:
            return wait_until(condition, "an event from mutter", timeout=2)
        except AssertionError:
            return False

    def click(self, accessible):
        x, y, width, height = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        self.input.click(self.origin[0] + x + width // 2, self.origin[1] + y + height // 2)

    def focus_main_window(self):
        wait_until(lambda: self.window.getState().contains(pyatspi.STATE_ACTIVE),
                   "the main window to become active")

    def close_window(self):
        """mutter's close binding, Alt+F4."""
        self.press("F4", ["Alt_L"])

    def paste(self, text):
        """Ctrl+V with text on mutter's clipboard, held by a remote desktop
        session of its own (mutter_clipboard) until the next paste or the
        program's end."""
        self.end_clipboard()
        self.clipboard = subprocess.Popen(["/usr/bin/python3", "-m", "tests.e2e.mutter_clipboard"],
                                          cwd=os.path.join(os.path.dirname(__file__), "..", ".."),
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()
        ready = select.select([self.clipboard.stdout], [], [], DEFAULT_TIMEOUT)[0]
        if not ready or self.clipboard.stdout.readline() != b"ready\n":
            raise AssertionError(f"mutter_clipboard did not offer the text in time: "
                                 f"{self.clipboard.stderr.read1().decode(errors='replace')}")
        self.press("v", ["Control_L"])

    clipboard = None

    def end_clipboard(self):
        if self.clipboard:
            end(self.clipboard)
            self.clipboard.stdout.close()
            self.clipboard.stderr.close()
            self.clipboard = None

    def stop(self):
        try:
            super().stop()
        finally:
            self.end_clipboard()


class MutterDriver(WaylandDriver):
    def press(self, key, modifiers=()):
        """A key; a menu's Alt+letter held down until the menu shows, as a
        person's is. Qt asks for the menu's grab as it shows the menu, with
        the serial of the last key pressed; mutter 48 grants it only for a
        key still held (or the last one released), mutter 43 for the last
        key pressed, held or not; and both close a menu whose grab comes
        after further keys."""
        if list(modifiers) == ["Alt_L"] and key in ("f", "o"):
            self.app.input.press(key, modifiers, held_until=lambda: wait_until(
                lambda: self.app.find(pyatspi.ROLE_POPUP_MENU), "the menu to show"))
        else:
            self.app.press(key, modifiers)

    def refusal(self, test):
        """Reads the box, then presses Enter once it is active: the first key
        after it opened, as a person would press it."""
        app = self.app
        box = wait_until(lambda: app.dialog(REFUSAL_CAPTION), "the refusal box")
        texts = [n.name for n in app.find_all(pyatspi.ROLE_LABEL, root=box)]
        buttons = [n.name for n in app.find_all(pyatspi.ROLE_PUSH_BUTTON, root=box)]
        wait_until(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), "the box to be active")
        test.assertFalse(app.window.getState().contains(pyatspi.STATE_ACTIVE), "the box over the window, modal")
        app.press("Return")
        wait_until(lambda: app.dialog(REFUSAL_CAPTION) is None, "the box to close on the first Enter")
        wait_until(lambda: app.window.getState().contains(pyatspi.STATE_ACTIVE), "the main window active again")
        return texts, buttons, False


class MutterEndToEnd(unittest.TestCase):
    """GNOME's compositor, headless, keys and pointer through its remote
    desktop API, the pointer aimed by its screen cast."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="mutter-")
        cls.mutter = Mutter(cls.folder, screen_cast=True)
        try:
            cls.input = RemoteDesktop(cls.mutter)
            cls.desktop = cls.input.frame()  # no window yet
        except BaseException:
            cls.mutter.stop()
            raise
        cls.input_ready = False

    @classmethod
    def tearDownClass(cls):
        cls.input.stop()
        cls.mutter.stop()
        shutil.rmtree(cls.folder)

    def launch(self):
        app = MutterLudoria(EXECUTABLE, self.mutter, self.input, clock=CLOCK)
        self.addCleanup(app.stop)
        app.focus_main_window()
        app.locate(self.desktop)
        if not MutterEndToEnd.input_ready:
            app.wait_input()
            MutterEndToEnd.input_ready = True
        return app

    def start(self):
        driver = MutterDriver(self.launch())
        driver.seeds = Seeds.frozen_at(CLOCK)
        self.addCleanup(driver.close)
        return driver


add_scenarios(MutterEndToEnd, "wayland-mutter")


class MutterClientArea(unittest.TestCase):
    """mutter draws no title bar for a Wayland window: Qt draws its own
    around the window, which keeps the design's client area inside it, at
    scale 1 and 2 (the virtual monitor twice as large, so that mutter
    offers 2 for it)."""

    def test_the_client_area_is_the_designs_under_qts_own_title_bar(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                folder = tempfile.mkdtemp(prefix="mutter-")
                self.addCleanup(shutil.rmtree, folder)
                mutter = Mutter(folder, width=1024 * scale, height=768 * scale)
                try:  # one mutter at a time: each owns the session bus's names
                    if scale != 1:
                        mutter.set_scale(scale)
                    self.check_client_area(MutterLudoria(EXECUTABLE, mutter, None, clock=CLOCK))
                finally:
                    mutter.stop()

    def check_client_area(self, app):
        try:
            app.focus_main_window()
            seen = []

            def designed():
                _, _, width, height = app.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
                bar = app.find(pyatspi.ROLE_MENU_BAR, root=app.window).queryComponent().getExtents(
                    pyatspi.WINDOW_COORDS)
                seen[:] = [(width, height - bar[3])]
                return seen[0] == CLIENT_AREA
            try:
                wait_until(designed, f"the client area {CLIENT_AREA} (logical pixels)")
            except AssertionError as error:
                raise AssertionError(f"{error}; last seen {seen}") from None
        finally:
            app.stop()


QT_VERSION = tuple(int(n) for n in os.environ.get("LUDORIA_QT_VERSION", "0").split("."))


class MutterCaption(unittest.TestCase):
    """The caption in the title bar Qt draws under GNOME is whole at the
    design's width: its ink there as wide as in the maximised window, where
    nothing is near enough to cut it."""

    @unittest.skipIf(QT_VERSION < (6, 8), "Qt before 6.8 (Debian 12's 6.4) has only its own title bar, "
                     "which cuts the caption at the design's width: a limit of the platform")
    def test_the_caption_is_whole_in_the_title_bar_at_the_designs_width(self):
        folder = tempfile.mkdtemp(prefix="mutter-")
        self.addCleanup(shutil.rmtree, folder)
        mutter = Mutter(folder, screen_cast=True)
        try:
            remote = RemoteDesktop(mutter)
            try:
                desktop = remote.frame()
                app = MutterLudoria(EXECUTABLE, mutter, remote, clock=CLOCK)
                try:
                    app.focus_main_window()
                    designed = self.caption(app, desktop)
                    app.wait_input()
                    app.press("Up", ["Super_L"])  # mutter's Maximise
                    wait_until(lambda: app.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)[2]
                               > CLIENT_AREA[0], "the window maximised")
                    maximised = self.caption(app, desktop)
                finally:
                    app.stop()
            finally:
                remote.stop()
        finally:
            mutter.stop()
        self.assertEqual(designed[1] - designed[0], maximised[1] - maximised[0],
                         f"caption's ink at the design's width {designed}, maximised {maximised}")

    @staticmethod
    def caption(app, desktop):
        """The caption's ink (start, end) across the title bar, once settled."""
        app.locate(desktop)
        frame, (x, y, width, _) = app.settled(desktop)
        span = frame.crop(x, y, width, app.origin[1] - y).middle_ink()
        if span is None:
            raise AssertionError(f"no caption in the title bar at {(x, y, width, app.origin[1] - y)}")
        return span


if __name__ == "__main__":
    unittest.main(verbosity=2)
