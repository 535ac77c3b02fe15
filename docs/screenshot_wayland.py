"""Makes docs/screenshot-wayland.png: Ludoria as a native Wayland client of
sway (headless), after a roll with a bonus, with sway's title bar. Run
through docs/screenshot-wayland.sh, which gives it an unprivileged user and
a D-Bus session."""

import os
import shutil
import subprocess
import sys
import tempfile

from docs.screenshot_roll import CLOCK, play_the_roll
from tests.e2e.compositor import Sway, VirtualInput
from tests.e2e.test_wayland import WaylandLudoria

executable, virtual_input, output = sys.argv[1:4]
folder = tempfile.mkdtemp(prefix="screenshot-")
try:
    sway = Sway(folder)
    try:
        keyboard_and_pointer = VirtualInput(virtual_input, sway)
        app = WaylandLudoria(executable, sway, keyboard_and_pointer, clock=CLOCK)
        try:
            play_the_roll(app)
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
