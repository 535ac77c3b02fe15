"""The end-to-end scenarios, written once as data and played through each
platform's driver: AT-SPI and X input on Linux, the probe process and X input
under Wine, WebDriver input and Chromium's accessibility tree for the page. Controls are named "sides", "dice", "bonus", "check" and "roll".

A driver has: type(text), press(key, modifiers), click(name), text(name),
total(), focused() -> name or None, focused_name() -> what a screen reader
reads as the name of the control with the focus, visible(name), checked(),
refusal(test) -> (texts, buttons, icon), after its own checks of the box and
dismissing it as a person would, box_shown(), close_window(), wait_exit(),
and listen() then announced() -> [(text, description)], what screen readers
were told to announce since listen(), in order."""

import time
import unittest

from tests.e2e.dice_model import rolls
from tests.e2e.expected_layout import REFUSAL, REFUSAL_CAPTION
from tests.e2e.waiting import wait_until


# The calendar clock that the tests freeze with libfaketime.
CLOCK = 1_765_800_000


class Roll:
    """The total of the nth roll since the clock last seeded the dice."""

    def __init__(self, sides, dice, bonus=0, nth=1):
        self.sides, self.dice, self.bonus, self.nth = sides, dice, bonus, nth

    def total(self, clock):
        return rolls(clock, self.sides, self.dice, self.bonus, times=self.nth)[-1]


class Seeds:
    """The seconds the clock may have seeded the dice with, since they were
    last seeded. A frozen clock gives exactly one. A running clock (where
    libfaketime cannot reach the program: 32-bit Wine) gives the seconds from
    just before the seeding to now, or to last when known; each roll seen
    keeps only the seconds that predict it, so the seed is inferred from the
    first roll and every later one is predicted."""

    def __init__(self, first, last=None, frozen=False):
        self.first, self.last, self.frozen = first, last, frozen

    @classmethod
    def frozen_at(cls, clock):
        return cls(clock, clock, frozen=True)

    @classmethod
    def running_since(cls, first):
        return cls(int(first))

    def candidates(self):
        last = self.last if self.last is not None else int(time.time())
        return range(self.first, last + 1)

    def predictions(self, roll):
        return {roll.total(clock) for clock in self.candidates()}

    def saw(self, roll, total):
        """Narrows the seconds to those that predict total for roll."""
        kept = [clock for clock in self.candidates() if roll.total(clock) == total]
        if kept:
            self.first, self.last = kept[0], kept[-1]
        return bool(kept)

    def reseeded(self, before):
        """After a reseed that happened no earlier than the host time before."""
        return self if self.frozen else Seeds.running_since(before)


class Scenario:
    def __init__(self, name, steps, lacking=None):
        self.name = name
        self.steps = steps
        self.lacking = lacking or {}  # platform: why it cannot play this scenario


ALT_O_R = [("press", "o", ["Alt_L"]), ("press", "r")]  # Options > Roll from the keyboard

SCENARIOS = [
    Scenario("starts_empty_with_focus_in_the_sides_field", [
        ("text", "sides", ""), ("text", "dice", ""), ("visible", "bonus", False),
        ("checked", False), ("total", ""), ("focus", "sides"),
    ]),
    Scenario("typed_rolls_show_the_predicted_totals", [
        ("type", "999\t3"),
        ("click", "roll"), ("total", Roll(999, 3, nth=1)),
        ("click", "roll"), ("total", Roll(999, 3, nth=2)),  # successive rolls continue one sequence
    ]),
    Scenario("bonus_field_and_tab_order_through_the_keyboard", [
        ("type", "6\t3\t"), ("focus", "check"),  # Tab skips the hidden bonus field
        ("press", "space"), ("visible", "bonus", True), ("text", "bonus", ""),
        ("press", "Tab", ["Shift_L"]), ("focus", "bonus"),
        ("type", "-2\t\t"), ("focus", "roll"),
        ("press", "space"), ("total", Roll(6, 3, bonus=-2)),
        ("click", "check"), ("visible", "bonus", False),
    ]),
    Scenario("refusal_box_leaves_the_total", [
        ("click", "roll"), ("refusal",), ("total", ""),  # both fields empty
        ("click", "sides"), ("focus", "sides"), ("type", "6\t2"),
        ("click", "roll"), ("total", Roll(6, 2)),
        ("click", "check"), ("visible", "bonus", True),  # shown empty: refused
        ("click", "roll"), ("refusal",), ("total", Roll(6, 2)),
    ]),
    Scenario("enter_does_not_roll_and_ctrl_r_changes_nothing", [
        ("type", "6\t3\n"), ("reseed",),
        ("press", "Tab"), ("focus", "check"),  # handled after the keys before it
        ("total", ""), ("no_box",),
    ]),
    Scenario("options_roll_and_reseed", [
        ("type", "999\t2"),
        *ALT_O_R, ("total", Roll(999, 2, nth=1)),
        *ALT_O_R, ("total", Roll(999, 2, nth=2)),
        ("reseed",),  # the same frozen second: the same sequence again
        ("press", "Tab"), ("focus", "check"),
        ("same_total",), ("text", "dice", "2"),  # nothing changed on screen
        *ALT_O_R, ("total", Roll(999, 2, nth=1)),
    ]),
    Scenario("options_roll_shows_the_same_refusal", [*ALT_O_R, ("refusal",), ("total", "")]),
    Scenario("fields_hold_three_characters_typed", [
        ("type", "12345\t-9876"), ("text", "dice", "-98"), ("text", "sides", "123"),
    ]),
    Scenario("a_character_typed_inside_a_full_field_is_refused", [
        # The limit fits each edit against the text just before it, not an older one.
        ("type", "123"), ("text", "sides", "123"),
        ("press", "Home"), ("press", "Right"), ("type", "9"), ("text", "sides", "123"),
        # The refused key leaves the caret where it was: the next edit is made there.
        ("press", "BackSpace"), ("type", "4"), ("text", "sides", "423"),
        ("type", "\t45"), ("press", "Left"), ("type", "6"), ("text", "dice", "465"),
        ("text", "sides", "423"),  # read again once the keys after it are handled
    ]),
    Scenario("fields_hold_three_characters_pasted", [
        ("click", "dice"), ("focus", "dice"), ("paste", "-9876"), ("text", "dice", "-98"),
    ], lacking={"linux": "no clipboard owner in the test's X session; the Qt window tests paste in process"}),
    Scenario("pasted_emoji_stay_whole_and_count_as_one_character_each", [
        ("click", "sides"), ("focus", "sides"), ("paste", "\U0001F600\U0001F600x"),
        ("text", "sides", "\U0001F600\U0001F600x"),  # three characters: all kept
        ("click", "dice"), ("focus", "dice"), ("paste", "\U0001F600" * 4),
        ("text", "dice", "\U0001F600" * 3),  # the fourth cut, never half of one
        ("click", "roll"), ("refusal",), ("total", ""),
    ], lacking={"linux": "no clipboard owner in the test's X session"}),
    Scenario("every_roll_is_announced_and_the_focus_stays_on_roll", [
        ("listen",), ("type", "1\t1\t\t"), ("focus", "roll"),
        ("press", "space"), ("total", "1"),
        ("press", "space"), ("total", "1"),  # the same total: announced again
        ("announced", [("1", "Total"), ("1", "Total")]), ("focus", "roll"),
    ]),
    Scenario("each_field_is_read_by_its_own_name_as_the_focus_reaches_it", [
        ("focus", "sides"), ("named", "Number of Sides:"),
        ("press", "Tab"), ("focus", "dice"), ("named", "Number of Dice:"),
        ("click", "check"), ("visible", "bonus", True),
        ("press", "Tab", ["Shift_L"]), ("focus", "bonus"), ("named", "Bonus"),
    ], lacking={"web-webkit": "in WebKitGTK, Shift+Tab moves no focus from a control just clicked (a plain "
                              "<button> alike; real X keys too); from one reached by the keyboard it does"}),
    Scenario("file_exit_ends_with_status_zero", [
        ("press", "f", ["Alt_L"]), ("press", "x"), ("exit", 0),
    ]),
    Scenario("closing_the_window_ends_with_status_zero", [("close",), ("exit", 0)],
             lacking={"web": "a page cannot close its own tab; File > Exit ends the program there"}),
]


def await_roll(test, driver, seeds, roll):
    """Waits for the Total that the seeds predict for roll, and keeps the
    seeds that predict it."""
    def predicted():
        total = driver.total()
        return total if total in seeds.predictions(roll) else None
    total = wait_until(predicted, f"a total the seed predicts, one of {sorted(seeds.predictions(roll))}")
    test.assertTrue(seeds.saw(roll, total))
    return total


def play(test, driver, steps, seeds):
    """Plays steps through driver, asserting with test; every wait has a deadline.
    seeds: the Seeds the program started with."""
    shown = None  # the Total the last roll showed
    for kind, *args in steps:
        if kind == "type":
            driver.type(args[0])
        elif kind == "press":
            driver.press(*args)
        elif kind == "reseed":  # Ctrl+R
            before = time.time()
            driver.press("r", ["Control_L"])
            seeds = seeds.reseeded(before)
        elif kind == "click":
            driver.click(args[0])
        elif kind == "paste":
            driver.paste(args[0])
        elif kind == "close":
            driver.close_window()
        elif kind == "total" and isinstance(args[0], Roll):
            shown = await_roll(test, driver, seeds, args[0])
        elif kind == "same_total":
            test.assertEqual(driver.total(), shown, "the Total as the last roll left it")
        elif kind == "total":
            wait_until(lambda: driver.total() == args[0], f"the total {args[0]!r}")
        elif kind == "text":
            name, value = args
            wait_until(lambda: driver.text(name) == value, f"{value!r} in the {name} field")
        elif kind == "focus":
            wait_until(lambda: driver.focused() == args[0], f"the focus on {args[0]}")
        elif kind == "named":
            wait_until(lambda: driver.focused_name() == args[0], f"the focused control read as {args[0]!r}")
        elif kind == "visible":
            name, wanted = args
            wait_until(lambda: driver.visible(name) == wanted, f"the {name} field {'shown' if wanted else 'hidden'}")
        elif kind == "checked":
            wait_until(lambda: driver.checked() == args[0], f"the check box {'checked' if args[0] else 'clear'}")
        elif kind == "refusal":
            texts, buttons, icon = driver.refusal(test)
            test.assertIn(REFUSAL, texts)
            test.assertEqual(buttons, ["OK"])
            test.assertFalse(icon)
        elif kind == "listen":
            driver.listen()
        elif kind == "announced":
            expected = args[0]
            heard = []

            def all_heard():
                heard[:] = driver.announced()
                return len(heard) >= len(expected)
            wait_until(all_heard, f"{len(expected)} announcements")
            test.assertEqual(heard, expected, "each total announced once, in order")
        elif kind == "no_box":
            test.assertFalse(driver.box_shown(), "no refusal box")
        elif kind == "exit":
            test.assertEqual(driver.wait_exit(), args[0])
        else:
            raise ValueError(f"unknown step {kind!r}")


def add_scenarios(test_class, platform):
    """Gives test_class one test per scenario; test_class.start() returns a
    driver, whose seeds are the Seeds it started with."""
    for scenario in SCENARIOS:
        def test(self, scenario=scenario):
            driver = self.start()
            play(self, driver, scenario.steps, driver.seeds)
        # A browser ("web-firefox") lacks what the page lacks ("web") too.
        lacking = scenario.lacking.get(platform) or scenario.lacking.get(platform.split("-")[0])
        if lacking:
            test = unittest.skip(lacking)(test)
        test.__name__ = f"test_{scenario.name}"
        setattr(test_class, test.__name__, test)
