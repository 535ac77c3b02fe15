"""The scenario player itself, against a stub driver whose window is a few
fields in memory: each step reads what it names, whatever came before it.
Usage: python3 -m unittest tests.e2e.test_scenario_player   (from the checkout's top)"""

import unittest

from tests.e2e.scenarios import CLOCK, Roll, Seeds, play


class StubWindow:
    """Shows one rolled total and the bonus field; nothing else happens."""

    def __init__(self, total, bonus_shown):
        self.shown_total, self.bonus_shown = total, bonus_shown

    def total(self):
        return self.shown_total

    def visible(self, name):
        return name == "bonus" and self.bonus_shown


class ScenarioPlayer(unittest.TestCase):
    def test_same_total_compares_with_the_last_roll_whatever_steps_come_between(self):
        roll = Roll(6, 1)
        rolled = roll.total(CLOCK)
        between = [  # steps that read the window without rolling
            [],
            [("visible", "bonus", True)],
            [("visible", "bonus", False)],
            [("total", rolled)],
        ]
        for steps in between:
            with self.subTest(between=steps):
                window = StubWindow(rolled, bonus_shown=steps == [("visible", "bonus", True)])
                play(self, window, [("total", roll), *steps, ("same_total",)], Seeds.frozen_at(CLOCK))

    def test_same_total_fails_when_the_total_moved(self):
        roll = Roll(6, 1)
        window = StubWindow(roll.total(CLOCK), bonus_shown=True)
        steps = [("total", roll), ("visible", "bonus", True)]
        play(self, window, steps, Seeds.frozen_at(CLOCK))
        window.shown_total = "0"
        with self.assertRaises(AssertionError):
            play(self, window, [("same_total",)], Seeds.frozen_at(CLOCK))


if __name__ == "__main__":
    unittest.main()
