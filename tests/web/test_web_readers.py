"""What a screen reader on the desktop is told by the page: Chromium shown on
an X server of the test's own, its accessibility on the session's bus
(AT-SPI), read as Orca reads it: the events it acts on, and Orca's own
debug log of what it says. Run inside a D-Bus session of its own
(tests/web/own-session.sh; its CTest entry, web_readers, runs it so).

Usage: python3 -m tests.web.test_web_readers SITE_FOLDER [unittest arguments]"""

import os
import sys
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from scripts import web_server  # noqa: E402
from tests.e2e.scenarios import CLOCK  # noqa: E402
from tests.e2e.screen_reader import Orca  # noqa: E402
from tests.e2e.waiting import wait_until  # noqa: E402
from tests.e2e.xserver import Xvfb  # noqa: E402
from tests.web.browser import Browser  # noqa: E402
from tests.web.driver import PageDriver  # noqa: E402
from tests.web.suite import run_on_site  # noqa: E402

SITE = None


class ReaderTest(unittest.TestCase):
    def setUp(self):
        self.server, url = web_server.start(SITE)
        self.addCleanup(self.server.stop)
        self.display = Xvfb()
        self.addCleanup(self.display.stop)
        self.browser = Browser(clock_seconds=CLOCK, display=self.display.name)
        self.addCleanup(self.browser.quit)
        self.page = PageDriver(self.browser, url).open()

    def roll(self, sides, dice, total):
        """Types the fields afresh, then Space on Roll; waits for total."""
        self.page.click("sides")
        self.page.press("a", ["Control_L"])
        self.page.type(f"{sides}\t")
        self.page.press("a", ["Control_L"])
        self.page.type(f"{dice}\t\t")
        self.page.press("space")
        wait_until(lambda: self.page.total() == total, f"the total {total}")


class TheTotalsTextInsertions(ReaderTest):
    """Readers speak a live region's inserted text: one insertion per roll,
    the same total again included."""

    def test_each_roll_inserts_its_total_into_the_status(self):
        inserted = []

        def on_insert(event):
            try:
                attributes = event.source.get_attributes() or {}
                if attributes.get("id") == "lblTotal":
                    inserted.append(event.any_data)
            except GLib.Error:
                inserted.append("unreadable")
        listener = Atspi.EventListener.new(on_insert)
        listener.register("object:text-changed:insert")
        self.addCleanup(listener.deregister, "object:text-changed:insert")

        def heard(count):
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            return len(inserted) >= count
        # The bus is told of the page once a reader asks: the first roll may
        # come before; wait for the tree, then roll.
        wait_until(lambda: any(Atspi.get_desktop(0).get_child_at_index(i) is not None
                               and Atspi.get_desktop(0).get_child_at_index(i).get_name() == "Chromium"
                               for i in range(Atspi.get_desktop(0).get_child_count())),
                   "Chromium on the accessibility bus", timeout=30)
        self.roll(1, 1, "1")
        wait_until(lambda: heard(1), "the first total inserted")
        self.page.press("space")  # the same total again
        wait_until(lambda: heard(2), "the same total inserted again")
        self.roll(1, 2, "2")
        wait_until(lambda: heard(3), "a new total inserted")
        heard(0)
        self.assertEqual(inserted, ["1", "1", "2"])


@unittest.skipUnless(os.path.exists("/usr/bin/orca"), "Orca is not installed")
class OrcaSpeaksThePage(ReaderTest):
    def setUp(self):
        super().setUp()
        self.orca = Orca(self.display)
        self.addCleanup(self.orca.stop)

    def test_the_fields_are_read_by_name_and_each_new_total_with_what_it_is(self):
        self.orca.wait_spoken("Number of Sides: entry.")  # Orca is up, and reads the focus
        self.roll(1, 1, "1")
        self.orca.wait_spoken("Total 1")
        self.roll(1, 2, "2")
        self.orca.wait_spoken("Total 2")
        self.assertEqual(self.page.focused(), "roll", "the focus stays on Roll")


if __name__ == "__main__":
    sys.exit(run_on_site(sys.modules[__name__]))
