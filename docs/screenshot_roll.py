"""The roll every desktop screenshot shows: 3d20+4 at the scenarios' clock,
played by keys and one click, as a player would."""

import pyatspi

from tests.e2e.harness import wait_until
from tests.e2e.scenarios import CLOCK  # noqa: F401  the clock each screenshot starts the program at


def play_the_roll(app):
    """Rolls 3d20 with a bonus of 4 in APP (a started end-to-end Ludoria)
    and returns once the Total shows."""
    app.focus_main_window()
    app.type("20\t3\t ")
    wait_until(lambda: app.field("Bonus"), "the bonus field")
    app.press("Tab", ["Shift_L"])
    app.type("4")
    app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))
    wait_until(lambda: app.total() != "", "a total")
