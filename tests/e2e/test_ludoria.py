"""End-to-end: the real executable under Xvfb, typed at and clicked with real
X input, read over the accessibility bus."""

import os
import subprocess
import unittest

import pyatspi

from dice_model import rolls
from harness import Ludoria, WindowManager, Xvfb, wait_until

EXECUTABLE = os.environ.get("LUDORIA_EXECUTABLE", "build/app/ludoria")
CLOCK = 1_765_800_000  # the frozen calendar clock: every window seeds with it
REFUSAL = "Enter Whole Numbers Only Please..."


class EndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()

    def start(self, clock=CLOCK):
        app = Ludoria(EXECUTABLE, self.display, clock=clock)
        self.addCleanup(app.stop)
        app.focus_main_window()
        return app

    def dismiss_refusal(self, app):
        """Reads the box, then presses Enter on its OK button as a person would."""
        box = wait_until(lambda: app.dialog("Invalid Data Entered"), "the refusal box")
        texts = [n.name for n in app.find_all(pyatspi.ROLE_LABEL, root=box)]
        buttons = [n.name for n in app.find_all(pyatspi.ROLE_PUSH_BUTTON, root=box)]
        box_window = wait_until(lambda: app.x_window_named("Invalid Data Entered"), "its X window")
        owner = box_window.get_wm_transient_for()
        self.assertIsNotNone(owner, "the box stands over a window of its own")
        self.assertEqual(owner.id, app.xwindow.id, "the box stands over the main window")
        app.focus(box_window)
        wait_until(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), "the box to be active")
        app.press("Return")
        wait_until(lambda: app.dialog("Invalid Data Entered") is None, "the box to close")
        app.focus_main_window()
        return texts, buttons

    def wait_focus(self, app, name):
        wait_until(lambda: (app.focused() or app.window).name == name, f"focus on {name!r}")

    def test_starts_empty_with_focus_in_the_sides_field(self):
        app = self.start()
        self.assertEqual(app.text_of(app.field("Number of Sides:")), "")
        self.assertEqual(app.text_of(app.field("Number of Dice:")), "")
        self.assertIsNone(app.field("Bonus"), "the bonus field starts hidden")
        self.assertFalse(app.find(pyatspi.ROLE_CHECK_BOX, "Hit Dice Bonus").getState()
                         .contains(pyatspi.STATE_CHECKED))
        self.assertEqual(app.total(), "")
        self.wait_focus(app, "Number of Sides:")
        self.assertIn((32, 32), app.window_icon_sizes(), "the window carries its icon")
        for label in ("Number of Sides:", "Number of Dice:"):
            self.assertEqual(app.labels_of(app.field(label)), [label], "announced with its label")

    def test_rolls_show_the_predicted_totals(self):
        app = self.start()
        first, second = rolls(CLOCK, 999, 3, times=2)
        self.assertNotEqual(first, second)
        app.type("999\t3")
        roll = app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll")
        app.click(roll)
        wait_until(lambda: app.total() == first, f"the total {first}")
        app.click(roll)  # successive rolls continue one sequence
        wait_until(lambda: app.total() == second, f"the total {second}")

    def test_bonus_field_through_the_keyboard(self):
        app = self.start()
        app.type("6\t3\t")
        self.wait_focus(app, "Hit Dice Bonus")  # Tab skips the hidden bonus field
        app.press("space")
        bonus = wait_until(lambda: app.field("Bonus"), "the bonus field to show")
        self.assertEqual(app.text_of(bonus), "")
        app.press("Tab", ["Shift_L"])
        self.wait_focus(app, "Bonus")
        app.type("-2\t\t")
        self.wait_focus(app, "Roll")
        app.press("space")
        expected = rolls(CLOCK, 6, 3, bonus=-2)[0]
        wait_until(lambda: app.total() == expected, f"the total {expected}")

        app.click(app.find(pyatspi.ROLE_CHECK_BOX, "Hit Dice Bonus"))
        wait_until(lambda: app.field("Bonus") is None, "the bonus field to hide")

    def test_refusal_box_leaves_the_total(self):
        app = self.start()
        app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))  # both fields empty
        texts, buttons = self.dismiss_refusal(app)
        self.assertIn(REFUSAL, texts)
        self.assertEqual(buttons, ["OK"])
        self.assertEqual(app.total(), "")

        expected = rolls(CLOCK, 6, 2)[0]
        app.click(app.field("Number of Sides:"))  # the focus stayed on Roll
        self.wait_focus(app, "Number of Sides:")
        app.type("6\t2")
        app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))
        wait_until(lambda: app.total() == expected, "a total")
        app.click(app.find(pyatspi.ROLE_CHECK_BOX, "Hit Dice Bonus"))  # bonus shown empty
        wait_until(lambda: app.field("Bonus"), "the bonus field")
        app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))
        self.dismiss_refusal(app)
        self.assertEqual(app.total(), expected)

    def test_enter_does_not_roll(self):
        app = self.start()
        app.type("6\t3\n\t")  # the Tab after Enter shows that Enter was handled
        self.wait_focus(app, "Hit Dice Bonus")
        self.assertEqual(app.total(), "")
        self.assertIsNone(app.dialog("Invalid Data Entered"))

    def test_options_roll_and_ctrl_r(self):
        app = self.start()
        first, second = rolls(CLOCK, 999, 2, times=2)
        self.assertNotEqual(first, second)
        app.type("999\t2")
        app.press("o", ["Alt_L"])
        app.press("r")
        wait_until(lambda: app.total() == first, f"the total {first}")
        app.press("o", ["Alt_L"])
        app.press("r")
        wait_until(lambda: app.total() == second, f"the total {second}")

        app.press("r", ["Control_L"])  # reseeds in the same frozen second
        app.press("Tab")
        self.wait_focus(app, "Hit Dice Bonus")
        self.assertEqual(app.total(), second, "Ctrl+R changes nothing on screen")
        self.assertEqual(app.text_of(app.field("Number of Dice:")), "2")
        app.press("o", ["Alt_L"])
        app.press("r")
        wait_until(lambda: app.total() == first, "the first total again")

    def test_options_roll_shows_the_same_refusal(self):
        app = self.start()
        app.press("o", ["Alt_L"])
        app.press("r")
        texts, _ = self.dismiss_refusal(app)
        self.assertIn(REFUSAL, texts)

    def test_fields_hold_three_characters(self):
        app = self.start()
        app.type("12345\t-9876")
        wait_until(lambda: app.text_of(app.field("Number of Dice:")) == "-98", "the dice text")
        self.assertEqual(app.text_of(app.field("Number of Sides:")), "123")

    def test_file_exit_ends_with_status_zero(self):
        app = self.start()
        app.press("f", ["Alt_L"])
        app.press("x")
        self.assertEqual(app.wait_exit(), 0)

    def test_closing_the_window_ends_with_status_zero(self):
        app = self.start()
        app.close_window()
        self.assertEqual(app.wait_exit(), 0)


class UnderAWindowManager(unittest.TestCase):
    """As on a desktop: openbox frames the window, and its frame counts."""

    def test_outer_bounds_caption_task_bar_text_and_close(self):
        display = Xvfb()
        self.addCleanup(display.stop)
        manager = WindowManager(display)
        self.addCleanup(manager.stop)
        app = Ludoria(EXECUTABLE, display, clock=CLOCK)
        self.addCleanup(app.stop)

        expected = (236, 119, 242, 336)
        seen = []

        def settled():
            bounds = app.outer_bounds()
            seen[:] = [bounds]
            return bounds is not None and bounds[0] == expected
        try:
            wait_until(settled, "the outer bounds (236, 119) 242 x 336")
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen (bounds, extents): {seen}") from None
        _, extents = seen[0]
        self.assertGreater(sum(extents), 0, "the window manager drew a frame")
        self.assertEqual(app.x_text("_NET_WM_NAME"), "Ludoria v 1.0")
        self.assertEqual(app.x_text("_NET_WM_ICON_NAME"), "Ludoria", "the task-bar text")

        app.close_by_window_manager()
        self.assertEqual(app.wait_exit(), 0)


class WithoutDisplay(unittest.TestCase):
    def test_no_window_is_one_line_naming_the_cause_and_a_failure_status(self):
        cases = [
            ({}, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"),
            ({"DISPLAY": ":4242"}, "could not connect to display :4242"),
            # A Wayland session without Qt's Wayland plugin: the plugin is named.
            ({"WAYLAND_DISPLAY": "wayland-ludoria-test", "XDG_SESSION_TYPE": "wayland"},
             'platform plugin "wayland"'),
        ]
        for extra, cause in cases:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
            env.update(extra)
            run = subprocess.run([EXECUTABLE], env=env, capture_output=True, text=True, timeout=30)
            with self.subTest(env=extra):
                self.assertEqual(run.returncode, 1, "a failure status, not a signal")
                lines = run.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertTrue(lines[0].startswith("ludoria: cannot open a window: "), lines[0])
                self.assertIn(cause, lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
