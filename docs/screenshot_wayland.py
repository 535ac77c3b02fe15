"""Makes docs/screenshot-wayland.png: Ludoria as a native Wayland client of
sway (headless), after a roll with a bonus, with sway's title bar. Run
through docs/screenshot-wayland.sh, which gives it an unprivileged user and
a D-Bus session."""

import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from tests.e2e.compositor import Sway, VirtualInput
from tests.e2e.harness import wait_until
from tests.e2e.scenarios import CLOCK
from tests.e2e.test_wayland import WaylandLudoria

executable, virtual_input, output = sys.argv[1:4]
folder = tempfile.mkdtemp(prefix="screenshot-")
try:
    sway = Sway(folder)
    try:
        keyboard_and_pointer = VirtualInput(virtual_input, sway)
        app = WaylandLudoria(executable, sway, keyboard_and_pointer, clock=CLOCK)
        try:
            app.focus_main_window()
            app.type("20\t3\t ")
            wait_until(lambda: app.field("Bonus"), "the bonus field")
            app.press("Tab", ["Shift_L"])
            app.type("4")
            app.click(app.find(pyatspi.ROLE_PUSH_BUTTON, "Roll"))
            wait_until(lambda: app.total() != "", "a total")
            keyboard_and_pointer.move(0, 0)  # the pointer off the window
            view = app.view_named(app.window.name)
            rect, title = view["rect"], view["deco_rect"]
            # The window with sway's title bar above it.
            region = f"{rect['x']},{rect['y'] - title['height']} {rect['width']}x{rect['height'] + title['height']}"
            subprocess.run(["grim", "-g", region, output], env=dict(os.environ, **sway.environment()),
                           check=True, timeout=30)
        finally:
            app.stop()
            keyboard_and_pointer.stop()
    finally:
        sway.stop()
finally:
    shutil.rmtree(folder)
print(f"wrote {output}")
