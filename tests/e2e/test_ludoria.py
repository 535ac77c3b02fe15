"""End-to-end: the real executable under Xvfb, typed at and clicked with real
X input, read over the accessibility bus. The scenarios shared with Windows
are in scenarios.py; the cases here are Linux's own."""

import glob
import os
import subprocess
import time
import unittest

import pyatspi
from gi.repository import Atspi, GLib

from tests.e2e.expected_layout import REFUSAL_CAPTION, TITLE, WINDOW_BOUNDS, WINDOW_CAPTION
from tests.e2e.harness import Ludoria, WindowManager, Xvfb, wait_until
from tests.e2e.scenarios import CLOCK, Seeds, add_scenarios
from tests.e2e.screen_reader import Orca, version

# What each Orca says: for the first field it reads, the check box, Roll, and for each
# total, with what the number stands for where that Orca is told it (Debian
# 12's Orca hears the notification of its Qt, 13's the announcement of its Qt).
ORCA_WORDS = {
    43: {"sides": "Number of Sides: text.", "check": "Hit Dice Bonus check box not checked.",
         "roll": "Roll push button.", "total": ["notification 1.", "Total."]},
    48: {"sides": "Number of Sides: text.", "check": "Hit Dice Bonus check box not checked.",
         "roll": "Roll button.", "total": ["1"]},
}
ORCA_SPAM_INTERVAL = 0.1

EXECUTABLE = os.environ.get("LUDORIA_EXECUTABLE", "build/app/ludoria")
# The controls as a screen reader finds them: role and accessible name.
CONTROLS = {"sides": (pyatspi.ROLE_TEXT, "Number of Sides:"), "dice": (pyatspi.ROLE_TEXT, "Number of Dice:"),
            "bonus": (pyatspi.ROLE_TEXT, "Bonus"), "check": (pyatspi.ROLE_CHECK_BOX, "Hit Dice Bonus"),
            "roll": (pyatspi.ROLE_PUSH_BUTTON, "Roll")}


# The events by which a screen reader hears what is said unfocused.
LISTENED = ("object:state-changed:showing", "object:announcement")


class Driver:
    """The scenarios' driver: the program's accessible tree and real X input."""

    def __init__(self, app):
        self.app = app

    def find(self, name):
        return self.app.find(*CONTROLS[name])

    def type(self, text):
        self.app.type(text)

    def press(self, key, modifiers=()):
        self.app.press(key, modifiers)

    def click(self, name):
        self.app.click(self.find(name))

    def paste(self, text):
        raise NotImplementedError("no clipboard owner in the test's X session")

    def text(self, name):
        field = self.find(name)
        return None if field is None else self.app.text_of(field)

    def total(self):
        return self.app.total()

    def focused_name(self):
        focus = self.app.focused()
        return None if focus is None else focus.name

    def focused(self):
        focus = self.app.focused()
        return next((name for name, (_, label) in CONTROLS.items() if focus is not None and focus.name == label),
                    None)

    def visible(self, name):
        return self.find(name) is not None  # the tree holds only what is showing

    def checked(self):
        return self.find("check").getState().contains(pyatspi.STATE_CHECKED)

    def refusal(self, test):
        """Reads the box, checks that it stands over the main window, then
        presses Enter on its OK button as a person would."""
        app = self.app
        box = wait_until(lambda: app.dialog(REFUSAL_CAPTION), "the refusal box")
        texts = [n.name for n in app.find_all(pyatspi.ROLE_LABEL, root=box)]
        buttons = [n.name for n in app.find_all(pyatspi.ROLE_PUSH_BUTTON, root=box)]
        box_window = wait_until(lambda: app.x_window_named(REFUSAL_CAPTION), "its X window")
        owner = box_window.get_wm_transient_for()
        test.assertIsNotNone(owner, "the box stands over a window of its own")
        test.assertEqual(owner.id, app.xwindow.id, "the box stands over the main window")
        app.focus(box_window)
        wait_until(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), "the box to be active")
        app.press("Return")
        wait_until(lambda: app.dialog(REFUSAL_CAPTION) is None, "the box to close")
        app.focus_main_window()
        return texts, buttons, False  # Qt's accessible tree shows no icon; the window tests check it

    def box_shown(self):
        return self.app.dialog(REFUSAL_CAPTION) is not None

    def listen(self):
        """What a screen reader is told unfocused: a notification that starts
        showing (before Qt 6.8), or an announcement, with the description of
        what announces it (from 6.8). Heard until the program stops."""
        self.heard = []

        def on_event(event):
            try:
                source = event.source
                if event.type == "object:announcement":
                    self.heard.append((str(event.any_data), source.get_description()))
                elif event.detail1 == 1 and source.get_role() == Atspi.Role.NOTIFICATION:
                    self.heard.append((source.get_name(), source.get_description()))
            except GLib.Error as error:  # gone meanwhile: heard as such
                self.heard.append(("unreadable", str(error)))
        self.listener = Atspi.EventListener.new(on_event)
        for kind in LISTENED:
            self.listener.register(kind)

    def close(self):
        """No listener outlives its test."""
        if getattr(self, "listener", None):
            for kind in LISTENED:
                self.listener.deregister(kind)
            self.listener = None

    def announced(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return list(self.heard)

    def close_window(self):
        self.app.close_window()

    def wait_exit(self):
        return self.app.wait_exit()


class EndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()

    def launch(self):
        app = Ludoria(EXECUTABLE, self.display, clock=CLOCK)
        self.addCleanup(app.stop)
        app.focus_main_window()
        return app

    def start(self):
        driver = Driver(self.launch())
        driver.seeds = Seeds.frozen_at(CLOCK)  # every window seeds with the frozen clock
        self.addCleanup(driver.close)  # before the program stops
        return driver

    def test_fields_are_labelled_by_their_labels_and_the_window_has_its_icon(self):
        # Their names are the scenarios' (each_field_is_read_by_its_own_name...);
        # here the relation that ties each label to its field, which Orca follows.
        app = self.launch()
        self.assertIn((32, 32), app.window_icon_sizes(), "the window carries its icon")
        for label in ("Number of Sides:", "Number of Dice:"):
            self.assertEqual(app.labels_of(app.field(label)), [label], "announced with its label")


    def test_what_the_libraries_wrote_while_a_start_succeeded_is_shown(self):
        # A Wayland session that is not there, then X: Qt's Wayland plugin (which
        # the package recommends) fails, libwayland writes its own line, and the
        # window opens on X. That line is held while the toolkit starts; once
        # the window is up it must still reach stderr, as it came.
        self.assertTrue(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"),
                        "Qt's Wayland plugin, which the test packages install")
        app = Ludoria(EXECUTABLE, self.display, env={"QT_QPA_PLATFORM": "wayland;xcb",
                                                     "WAYLAND_DISPLAY": "wayland-ludoria-test",
                                                     "XDG_RUNTIME_DIR": None})
        self.addCleanup(app.stop)
        app.close_window()
        self.assertEqual(app.wait_exit(), 0)
        written = app.process.stderr.read().decode(errors="replace")
        self.assertIn("XDG_RUNTIME_DIR is invalid", written)
        self.assertNotIn("cannot open a window", written)

    def test_a_stopped_program_leaves_none_of_libfaketimes_files(self):
        # libfaketime keeps files in /dev/shm named by the process's id and
        # removes them only at a normal exit, which the stop's signal skips.
        app = Ludoria(EXECUTABLE, self.display, clock=CLOCK)
        kept = f"/dev/shm/*faketime*_{app.process.pid}"
        ours = lambda: [name for name in glob.glob(kept) if os.stat(name).st_uid == os.geteuid()]
        try:
            self.assertTrue(ours(), "libfaketime's files while the program runs")
        finally:
            app.stop()
        self.assertEqual(ours(), [], "nothing of them once it is stopped")


add_scenarios(EndToEnd, "linux")


@unittest.skipUnless(os.path.exists("/usr/bin/orca"), "Orca is not installed")
class OrcaSpeaks(unittest.TestCase):
    """A real screen reader, headless, and what it says, from its debug log."""

    orca_version = version() if os.path.exists("/usr/bin/orca") else None

    def setUp(self):
        self.display = Xvfb()
        self.addCleanup(self.display.stop)
        self.app = Ludoria(EXECUTABLE, self.display, clock=CLOCK)
        self.addCleanup(self.app.stop)
        self.app.focus_main_window()
        self.orca = Orca(self.display)
        self.addCleanup(self.orca.stop)

    def test_each_total_is_spoken_once_after_each_roll(self):
        words = ORCA_WORDS.get(self.orca_version)
        self.assertIsNotNone(words, f"no words known for Orca {self.orca_version}: hear it and add them")
        self.orca.wait_ready(words["sides"])  # Orca is up, reads the focus and follows it
        self.app.type("1\t1\t\t")
        self.orca.wait_spoken(words["roll"])

        def totals_heard():
            # Only Space and Tab are pressed from here, so no echoed key reads as a total.
            after = self.orca.spoken()
            after = after[len(after) - after[::-1].index(words["roll"]):]
            total = words["total"]
            return sum(after[i:i + len(total)] == total for i in range(len(after)))
        self.app.press("space")
        wait_until(lambda: totals_heard() >= 1, f"Orca to say {words['total']}", timeout=60)
        # Orca drops an event that an event of the same kind from the same
        # program preceded by less than 0.1 s (Orca 48's spam filter), as a
        # player's second press a tenth of a second later would be: the
        # second roll comes after that, counted from the first total spoken.
        spoken_at = time.monotonic()
        wait_until(lambda: time.monotonic() - spoken_at > ORCA_SPAM_INTERVAL, "Orca's spam interval to pass")
        self.app.press("space")  # the same total again
        wait_until(lambda: totals_heard() >= 2, f"Orca to say {words['total']} again", timeout=60)
        # Speech comes in order: once the next focus is spoken, nothing more of
        # the rolls is to come. Back to the check box, not on to the sides
        # field: a caret move of that field, typed into quickly, may still be
        # in Orca's queue, and Orca 48 then takes the focus to be there already.
        checks = self.orca.spoken().count(words["check"])
        self.app.press("Tab", ["Shift_L"])
        self.orca.wait_spoken(words["check"], times=checks + 1)
        spoken = self.orca.spoken()
        after = spoken[len(spoken) - spoken[::-1].index(words["roll"]):]
        self.assertEqual(totals_heard(), 2, spoken)
        self.assertEqual(after.count(words["total"][0]), 2, spoken)


class UnderAWindowManager(unittest.TestCase):
    """As on a desktop: openbox frames the window, and its frame counts."""

    def test_outer_bounds_caption_task_bar_text_and_close(self):
        display = Xvfb()
        self.addCleanup(display.stop)
        manager = WindowManager(display)
        self.addCleanup(manager.stop)
        app = Ludoria(EXECUTABLE, display, clock=CLOCK)
        self.addCleanup(app.stop)

        expected = WINDOW_BOUNDS
        seen = []

        def settled():
            bounds = app.outer_bounds()
            seen[:] = [bounds]
            return bounds is not None and bounds[0] == expected
        try:
            wait_until(settled, f"the outer bounds {expected}")
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen (bounds, extents): {seen}") from None
        _, extents = seen[0]
        self.assertGreater(sum(extents), 0, "the window manager drew a frame")
        self.assertEqual(app.x_text("_NET_WM_NAME"), WINDOW_CAPTION)
        self.assertEqual(app.x_text("_NET_WM_ICON_NAME"), TITLE, "the task-bar text")

        app.close_by_window_manager()
        self.assertEqual(app.wait_exit(), 0)

    def test_at_twice_the_scale_on_a_small_screen_the_whole_window_is_on_it(self):
        # 1024 x 768 at 200 %: the designed place would put Roll below the
        # screen; the window moves up just enough, and keeps its left.
        display = Xvfb("1024x768x24")
        self.addCleanup(display.stop)
        manager = WindowManager(display)
        self.addCleanup(manager.stop)
        app = Ludoria(EXECUTABLE, display, clock=CLOCK, env={"QT_SCALE_FACTOR": "2"})
        self.addCleanup(app.stop)
        left, top, width, height = (2 * v for v in WINDOW_BOUNDS)
        seen = []

        def settled():  # the frame is whole device pixels, the design's half pixels
            seen[:] = [app.outer_bounds()]
            return (seen[0] is not None and sum(seen[0][1]) > 0
                    and abs(seen[0][0][2] - width) <= 2 and abs(seen[0][0][3] - height) <= 2)
        try:
            wait_until(settled, f"the outer size {width} x {height}, framed")
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen (bounds, extents): {seen}") from None
        (x, y, w, h), _ = seen[0]
        self.assertAlmostEqual(x, left, delta=2, msg="the designed left, where the window fits across")
        self.assertGreaterEqual(y, 0)
        self.assertLessEqual(y + h, 768, "the bottom, Roll with it, on the screen")
        self.assertLess(y, top, "moved up")


class WithoutDisplay(unittest.TestCase):
    def test_no_window_is_one_line_naming_the_cause_and_a_failure_status(self):
        # A Wayland session that is not there: with Qt's Wayland plugin (which
        # the package recommends), the failed connection and what
        # libwayland itself printed of the missing XDG_RUNTIME_DIR; without
        # it, the missing plugin.
        wayland_plugin = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so")
        wayland_causes = (["XDG_RUNTIME_DIR is invalid", "could not connect to display"] if wayland_plugin
                          else ['platform plugin "wayland"'])
        cases = [
            ({}, ["no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"]),
            ({"DISPLAY": ":4242"}, ["could not connect to display :4242"]),
            ({"WAYLAND_DISPLAY": "wayland-ludoria-test", "XDG_SESSION_TYPE": "wayland"}, wayland_causes),
        ]
        for extra, causes in cases:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                                "XDG_RUNTIME_DIR")}
            env.update(extra)
            run = subprocess.run([EXECUTABLE], env=env, capture_output=True, text=True, timeout=30)
            with self.subTest(env=extra):
                self.assertEqual(run.returncode, 1, "a failure status, not a signal")
                lines = run.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertTrue(lines[0].startswith("ludoria: cannot open a window: "), lines[0])
                for cause in causes:
                    self.assertIn(cause, lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
