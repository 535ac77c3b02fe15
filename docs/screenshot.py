"""Makes docs/screenshot.png: Ludoria under Xvfb after a roll with a bonus.
Run through docs/screenshot.sh, which provides the D-Bus session."""

import os
import subprocess
import sys

import pyatspi

from tests.e2e.harness import Ludoria, Xvfb, wait_until

executable, output = sys.argv[1], sys.argv[2]
display = Xvfb()
try:
    app = Ludoria(executable, display, clock=1_765_800_000)
    try:
        app.focus_main_window()
        app.type("20\t3\t ")
        wait_until(lambda: app.field("Bonus"), "the bonus field")
        app.press("Tab", ["Shift_L"])
        app.type("4")
        app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))
        wait_until(lambda: app.total() != "", "a total")
        window_id = hex(app.xwindow.id)
        subprocess.run(["import", "-display", display.name, "-window", window_id, output], check=True)
    finally:
        app.stop()
finally:
    display.stop()
print(f"wrote {output}")
