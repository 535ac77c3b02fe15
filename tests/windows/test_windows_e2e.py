"""End-to-end under Wine: the real ludoria.exe on Xvfb, typed at and clicked
with real X input, read by a separate Win32 probe process. The scenarios
shared with Linux are in ../e2e/scenarios.py; the cases here are Windows' own.
Usage: test_windows_e2e.py BUILD_DIR [--exe LUDORIA.EXE] [unittest args]
The program is BUILD_DIR's own unless --exe names another (the one shipped
in the zip, say); the probe is BUILD_DIR's, of the same architecture. A
64-bit program runs with its clock frozen by libfaketime; a 32-bit one under
a running clock, which libfaketime does not reach, so each run's seed is
inferred from its first roll."""

import json
import os
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from expected_layout import CONTROLS, WINDOW_BOUNDS, WINDOW_CAPTION, scaled  # noqa: E402
from harness import Keyboard, Xvfb, faketime_library, find_x_window, wait_until  # noqa: E402
from scenarios import CLOCK, REFUSAL_CAPTION, Roll, Seeds, add_scenarios, await_roll  # noqa: E402
from wine import Wine, arch_of  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1)) if __name__ == "__main__" else ""
EXE = os.path.join(BUILD, "app", "ludoria.exe")
if __name__ == "__main__" and sys.argv[1:2] == ["--exe"]:
    EXE = os.path.abspath(sys.argv.pop(2))
    sys.argv.pop(1)
ARCH = arch_of(EXE) if BUILD else "win64"
FROZEN = ARCH == "win64"  # libfaketime reaches 64-bit Wine's processes only
CAPTION = WINDOW_CAPTION


class Ludoria:
    """One run of ludoria.exe under Wine, driven through X and read by the probe."""

    def __init__(self, wine, display, ppi=96):
        self.wine = wine
        self.places = {role: (scaled(bounds[0], ppi), scaled(bounds[1], ppi))
                       for role, (_, bounds, _) in CONTROLS.items()}
        self.await_no_window()  # so that the probe reads this run's window and no other
        env = dict(wine.env)
        if FROZEN:
            env.update(LD_PRELOAD=faketime_library(), TZ="UTC",
                       FAKETIME=time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(CLOCK)),
                       FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1")
        launched = time.time()
        self.process = subprocess.Popen([wine.loader, EXE], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.x = xdisplay.Display(display.name)
            self.keyboard = Keyboard(self.x)
            self.state = wait_until(lambda: self.read(), "the window, read by the probe", timeout=120)
            # Seeded while its window was built: between the launch and now.
            self.seeds = Seeds.frozen_at(CLOCK) if FROZEN else Seeds(int(launched), int(time.time()))
            self.xwindow = wait_until(lambda: self.x_window_named(CAPTION), "the X window")
        except BaseException:
            self.process.kill()  # no stray program left behind by a failed start
            self.process.wait(timeout=30)
            raise
        self.focus(self.xwindow)

    def probe(self, *arguments):
        run = self.wine.run([os.path.join(BUILD, "tests", "windows", "window_probe.exe"), *arguments],
                            capture_output=True, text=True, timeout=30)
        lines = run.stdout.strip().splitlines()
        result = json.loads(lines[-1]) if lines else {"error": "no output"}
        return None if "error" in result else result

    def await_no_window(self):
        wait_until(lambda: (self.probe("count") or {}).get("count") == 0,
                   "no main window left from an earlier run", timeout=60)

    def read(self):
        state = self.probe("read")
        if state is None or not state["visible"]:  # found before it was built and shown
            return None
        state["at"] = {tuple(c["bounds"][:2]): c for c in state["controls"]}
        return state

    def control(self, name, state=None):
        return (state or self.read())["at"][self.places[name]]

    def text(self, name):
        return self.control(name)["text"]

    def focused(self):
        state = self.read()
        return next((name for name, place in self.places.items()
                     if state["at"][place]["id"] == state["focus"]), None)

    def x_window_named(self, title):
        return find_x_window(self.x, title)

    def focus(self, xwindow):
        """Without a window manager, Wine's windows get the keyboard only this way."""
        xwindow.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def click(self, name):
        left, top, width, height = self.control(name)["screen"]
        xtest.fake_input(self.x, X.MotionNotify, x=left + width // 2, y=top + height // 2)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def type(self, text):
        self.keyboard.type(text)

    def press(self, key, modifiers=()):
        self.keyboard.press(key, modifiers)

    # --- the scenarios' driver --------------------------------------------------

    def total(self):
        return self.text("total")

    def visible(self, name):
        return self.control(name)["visible"]

    def checked(self):
        return self.control("check")["checked"]

    def paste(self, text):
        if self.probe("clipboard", text) is None:
            raise AssertionError("the clipboard could not be set")
        self.press("v", ["Control_L"])

    def refusal(self, test):
        """Reads the box while it is up, checks whom it blocks, then closes it."""
        box = self.dismiss_box(REFUSAL_CAPTION)
        test.assertEqual(box["owner"], CAPTION, "the box is owned by the main window")
        test.assertTrue(box["owner_in_program"])
        # None is a window that is not there, and fails as surely as True.
        test.assertIs(box["main_enabled"], False, "the main window takes no input meanwhile")
        test.assertIs(box["task_bar_window_enabled"], False, "nor does the task-bar window")
        wait_until(lambda: self.read()["active"], "the main window active again")
        return box["texts"], box["buttons"], box["icon"]

    def listen(self):
        """A second probe holds an out-of-context event hook, as a screen reader does."""
        self.listener = self.wine.start([os.path.join(BUILD, "tests", "windows", "window_probe.exe"), "listen", "120"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.heard_lines = []
        ready = threading.Event()

        def read():
            for line in self.listener.stdout:
                if '"listening"' in line:
                    ready.set()
                elif line.strip():
                    self.heard_lines.append(json.loads(line))
        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        if not ready.wait(timeout=60):
            raise AssertionError("the listening probe did not start in 60 s")

    def announced(self):
        return [(e["name"], e["description"]) for e in list(self.heard_lines)
                if e["event"] == 0x8019 and e["id"] == self.control("total")["id"]]

    def box_shown(self):
        return self.probe("box", REFUSAL_CAPTION, "now") is not None

    def close_window(self):
        if self.probe("close") is None:
            raise AssertionError("no main window to close")

    def dismiss_box(self, caption):
        """Reads the box, then presses Enter on it as a person would."""
        box = wait_until(lambda: self.probe("box", caption), f"the box {caption!r}")
        self.focus(wait_until(lambda: self.x_window_named(caption), "the box's X window"))
        self.press("Return")
        wait_until(lambda: self.x_window_named(caption) is None, "the box to close")
        self.focus(self.xwindow)
        return box

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not exit") from None

    def stop(self):
        listener = getattr(self, "listener", None)
        if listener:
            if listener.poll() is None:
                listener.kill()
                listener.wait(timeout=30)
            self.reader.join(timeout=30)  # it ends at the pipe's end, before the pipe is closed
            listener.stdout.close()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        self.await_no_window()
        self.x.close()


class UnderWine(unittest.TestCase):
    """An X server and Wine, shared by a class's tests."""

    @classmethod
    def setUpClass(cls):
        cls.display = Xvfb()
        cls.wine = Wine(os.path.join(BUILD, "wineprefix"), cls.display, ARCH)

    @classmethod
    def tearDownClass(cls):
        cls.wine.stop()
        cls.display.stop()


class WindowsEndToEnd(UnderWine):
    def start(self):
        app = Ludoria(self.wine, self.display)
        self.addCleanup(app.stop)
        return app

    def test_starts_at_its_place_owned_by_the_task_bar_window(self):
        app = self.start()
        state = app.state
        self.assertEqual(state["caption"], CAPTION)
        # The task-bar button is the application's window's: unowned, shown,
        # captioned with the title; the main window is owned by it, so has none.
        self.assertEqual(state["owner"], "Ludoria")
        self.assertFalse(state["owner_owned"])
        self.assertFalse(state["appwindow"])
        wait_until(lambda: app.read()["owner_visible"], "the application's window shown")
        self.assertEqual(tuple(state["bounds"]), WINDOW_BOUNDS)
        # In the design's own font every control takes exactly the design's size.
        for role, (name, bounds, _) in CONTROLS.items():
            self.assertEqual(tuple(app.control(role, state)["bounds"]), bounds, name)

    def test_minimizing_minimizes_the_application_and_its_button_restores_it(self):
        app = self.start()
        # From the window's minimize box, then from the task-bar button's menu.
        for command in ("minimize", "minimize-task-bar-window"):
            with self.subTest(command=command):
                wait_until(lambda: app.read()["active"], "the main window active")
                minimized = app.probe(command)
                self.assertIsNotNone(minimized, "the main window and the task-bar window minimized")
                self.assertTrue(minimized["task_bar_iconic"], "the task-bar button shows it minimized")
                self.assertTrue(minimized["main_iconic"], "the main window itself minimized")
                self.assertFalse(minimized["main_foreground"], "a minimized window keeps no foreground")
                restored = app.probe("restore")
                self.assertIsNotNone(restored, "the main window back")
                self.assertEqual((restored["main_visible"], restored["main_iconic"], restored["task_bar_iconic"]),
                                 (True, False, False))
        wait_until(lambda: app.read()["active"], "the main window active again")
        app.focus(app.xwindow)
        app.type("6\t3")
        app.click("roll")
        await_roll(self, app, app.seeds, Roll(6, 3))  # it takes input

    def test_the_task_bar_window_cannot_close_the_program_under_a_box(self):
        app = self.start()
        app.click("roll")  # both fields empty: the refusal box
        wait_until(lambda: app.probe("box", REFUSAL_CAPTION), "the refusal box")
        self.assertIsNotNone(app.probe("close-task-bar-window"))  # SC_CLOSE and WM_CLOSE, handled when it returns
        box = app.dismiss_box(REFUSAL_CAPTION)
        self.assertIn("Enter Whole Numbers Only Please...", box["texts"])
        self.assertIsNone(app.process.poll(), "the program still runs")
        self.assertIsNotNone(app.read(), "its window is still there")

    def test_screen_readers_read_each_field_by_its_name_and_the_total_with_its_description(self):
        app = self.start()
        app.type("1\t1")
        app.click("roll")
        wait_until(lambda: app.text("total") == "1", "the total 1")
        names = app.probe("names")
        self.assertIsNotNone(names)
        by_id = {c["id"]: (c["name"], c["description"]) for c in names["controls"]}
        name_of = {name: by_id[app.control(name)["id"]] for name in ("sides", "dice", "bonus", "total")}
        self.assertEqual(name_of["sides"][0], "Number of Sides:")
        self.assertEqual(name_of["dice"][0], "Number of Dice:")
        self.assertEqual(name_of["bonus"][0], "Bonus")
        self.assertEqual(name_of["total"], ("1", "Total"))

    def test_start_up_show_state(self):
        # The task-bar button shows the program minimized exactly when it started so.
        for state, zoomed, iconic in (("normal", False, False), ("maximized", True, False),
                                      ("minnoactive", False, True)):
            with self.subTest(state=state):
                probe = os.path.join(BUILD, "tests", "windows", "window_probe.exe")
                run = self.wine.run([probe, "start", EXE, state], capture_output=True, text=True,
                                    timeout=120)
                result = json.loads(run.stdout.strip().splitlines()[-1])
                self.assertEqual(result, {"zoomed": zoomed, "iconic": iconic, "task_bar_iconic": iconic,
                                          "exit": 0})


class AtEachDensity(UnderWine):
    """The real program at 120 and 144 pixels per inch: scaled, none clipped."""

    @classmethod
    def tearDownClass(cls):
        cls.wine.set_pixels_per_inch(96)  # as the other tests expect the prefix
        super().tearDownClass()

    def test_window_and_controls_are_scaled_and_a_roll_is_shown(self):
        for ppi in (120, 144):
            with self.subTest(ppi=ppi):
                self.wine.set_pixels_per_inch(ppi)
                app = Ludoria(self.wine, self.display, ppi)
                try:
                    state = app.state
                    left, top, width, height = state["bounds"]
                    self.assertEqual((left, top), WINDOW_BOUNDS[:2], "at the designed place")
                    self.assertAlmostEqual(width, scaled(WINDOW_BOUNDS[2], ppi), delta=2)
                    self.assertAlmostEqual(height, scaled(WINDOW_BOUNDS[3], ppi), delta=2)
                    client_width, client_height = state["client"]
                    for name, (_, design, grows) in CONTROLS.items():
                        x, y, w, h = app.control(name, state)["bounds"]
                        expected_w, expected_h = scaled(design[2], ppi), scaled(design[3], ppi)
                        if grows:
                            self.assertGreaterEqual(w, expected_w - 2, name)
                            self.assertGreaterEqual(h, expected_h - 2, name)
                        else:
                            self.assertAlmostEqual(w, expected_w, delta=2, msg=name)
                            self.assertAlmostEqual(h, expected_h, delta=2, msg=name)
                        self.assertLessEqual(x + w, client_width, f"{name} clipped on the right")
                        self.assertLessEqual(y + h, client_height, f"{name} clipped at the bottom")
                    app.type("999\t3")
                    app.click("roll")
                    await_roll(self, app, app.seeds, Roll(999, 3))
                finally:
                    app.stop()


add_scenarios(WindowsEndToEnd, "windows")


if __name__ == "__main__":
    print(f"the Windows end-to-end suite runs {EXE} ({ARCH}; the clock "
          f"{'frozen by libfaketime' if FROZEN else 'running, each seed inferred from the first roll'})",
          flush=True)
    unittest.main(verbosity=2)
