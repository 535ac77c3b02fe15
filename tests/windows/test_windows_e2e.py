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
import signal
import subprocess
import sys
import unittest

from tests.e2e.expected_layout import CONTROLS, REFUSAL, REFUSAL_CAPTION, TITLE, WINDOW_BOUNDS, scaled
from tests.e2e.harness import Xvfb, wait_until
from tests.e2e.scenarios import SCENARIOS, Roll, add_scenarios, await_roll
from tests.e2e.waiting import Gone
from tests.windows.driver import CAPTION, Ludoria
from tests.windows.wine import Wine, arch_of, emulated


BUILD = os.path.abspath(sys.argv.pop(1)) if __name__ == "__main__" else ""
EXE = os.path.join(BUILD, "app", "ludoria.exe")
if __name__ == "__main__" and sys.argv[1:2] == ["--exe"]:
    EXE = os.path.abspath(sys.argv.pop(2))
    sys.argv.pop(1)
ARCH = arch_of(EXE) if BUILD else "win64"
FROZEN = ARCH == "win64"  # libfaketime reaches 64-bit Wine's processes only
# Under qemu-i386 the emulated program dies ("qemu: uncaught target signal
# 11") in about half of the runs in which a screen reader connects to it:
# each connection is served by a thread of Wine's RPC runtime, and as those
# threads start and end the emulated process faults on its own thread
# block (SIGSEGV at 0x1f4, a TEB field read through a null base). Never
# natively, on the same exe. There the tests in which a reader connects to
# the program run on the x86-64 build of the same sources, which runs
# natively; hosts that run 32-bit code test the 32-bit exe with readers too.
READERS_ON = (os.path.join(BUILD, "app", "ludoria.exe")
              if BUILD and emulated() and ARCH == "win32" and arch_of(os.path.join(BUILD, "app", "ludoria.exe")) == "win64"
              else EXE)
# The scenarios whose steps ask what a reader hears or reads, and the case of
# Windows' own in which one attaches.
WITH_A_READER = {f"test_{scenario.name}" for scenario in SCENARIOS
                 if any(step[0] in ("listen", "named") for step in scenario.steps)} | {
    "test_a_reader_attaching_after_start_up_reads_the_total_with_its_description"}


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
        exe = READERS_ON if self._testMethodName in WITH_A_READER else EXE
        app = Ludoria(self.wine, self.display, BUILD, exe)
        self.addCleanup(app.stop)
        return app

    def test_starts_at_its_place_owned_by_the_task_bar_window(self):
        app = self.start()
        state = app.state
        self.assertEqual(state["caption"], CAPTION)
        # The task-bar button is the application's window's: unowned, shown,
        # captioned with the title; the main window is owned by it, so has none.
        self.assertEqual(state["owner"], TITLE)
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
        self.assertIn(REFUSAL, box["texts"])
        self.assertIsNone(app.process.poll(), "the program still runs")
        self.assertIsNotNone(app.read(), "its window is still there")

    def test_a_reader_attaching_after_start_up_reads_the_total_with_its_description(self):
        # The program runs a while with no reader; then one asks. (The fields'
        # names are the scenarios': each_field_is_read_by_its_own_name...)
        app = self.start()
        app.type("1\t1")
        app.click("roll")
        wait_until(lambda: app.text("total") == "1", "the total 1")
        names = app.probe("names")
        self.assertIsNotNone(names)
        by_id = {c["id"]: (c["name"], c["description"]) for c in names["controls"]}
        self.assertEqual(by_id[app.control("total")["id"]], ("1", "Total"))

    def test_a_wait_on_a_program_that_has_died_ends_at_once_with_its_status(self):
        # Once the program is gone no wait can pass: each ends at once and
        # says so, with the status, rather than at its deadline (a minute here).
        app = self.start()
        app.process.send_signal(signal.SIGKILL)
        # Its death seen without reaping it, so the driver is the first to ask.
        wait_until(lambda: os.waitid(os.P_PID, app.process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT),
                   "the program's end")
        with self.assertRaises(Gone) as gone:
            wait_until(lambda: app.read()["active"], "the main window active")
        self.assertIn(f"with status {-signal.SIGKILL}", str(gone.exception))

    def test_start_up_show_state(self):
        # The task-bar button shows the program minimized exactly when it started so.
        for state, zoomed, iconic in (("normal", False, False), ("maximized", True, False),
                                      ("minnoactive", False, True)):
            with self.subTest(state=state):
                self.assertEqual(self.started(state), {"zoomed": zoomed, "iconic": iconic,
                                                       "task_bar_iconic": iconic, "exit": 0})

    def started(self, state):
        """What the probe saw of the program started in state. The probe
        answers within 40 s or says why; Wine now and then hangs a run for
        minutes instead, and a second run answers at once: a run that hangs is
        ended, with everything in the prefix, and tried once more."""
        probe = os.path.join(BUILD, "tests", "windows", "window_probe.exe")
        for last in (False, True):
            try:
                run = self.wine.run([probe, "start", EXE, state], capture_output=True, text=True, timeout=90)
                return json.loads(run.stdout.strip().splitlines()[-1])
            except subprocess.TimeoutExpired:
                if last:
                    raise
                self.wine.stop()


class AtEachDensity(UnderWine):
    """The real program at 120, 144 and 192 pixels per inch: scaled, none
    clipped, and on the test's 1024 x 768 screen."""

    @classmethod
    def tearDownClass(cls):
        cls.wine.set_pixels_per_inch(96)  # as the other tests expect the prefix
        super().tearDownClass()

    def test_window_and_controls_are_scaled_and_a_roll_is_shown(self):
        for ppi in (120, 144, 192):
            with self.subTest(ppi=ppi):
                self.wine.set_pixels_per_inch(ppi)
                app = Ludoria(self.wine, self.display, BUILD, EXE, ppi)
                try:
                    state = app.state
                    left, top, width, height = state["bounds"]
                    self.assertAlmostEqual(width, scaled(WINDOW_BOUNDS[2], ppi), delta=2)
                    self.assertAlmostEqual(height, scaled(WINDOW_BOUNDS[3], ppi), delta=2)
                    # At the designed place where it fits; at 192 moved up just enough.
                    designed_left, designed_top = WINDOW_BOUNDS[:2]
                    self.assertEqual((left, top), (designed_left, min(designed_top, 768 - height)))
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
    if READERS_ON != EXE:
        print(f"under emulation, the tests in which a screen reader connects to the program run {READERS_ON} "
              "(x86-64, native): the emulated 32-bit program dies as Wine's RPC threads start and end", flush=True)
    unittest.main(verbosity=2)
