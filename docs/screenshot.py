"""Makes docs/screenshot.png: Ludoria under Xvfb after a roll with a bonus.
Run through docs/screenshot.sh, which provides the D-Bus session."""

import subprocess
import sys

from docs.screenshot_roll import CLOCK, play_the_roll
from tests.e2e.harness import Ludoria, Xvfb

executable, output = sys.argv[1], sys.argv[2]
display = Xvfb()
try:
    app = Ludoria(executable, display, clock=CLOCK)
    try:
        play_the_roll(app)
        window_id = hex(app.xwindow.id)
        subprocess.run(["import", "-display", display.name, "-window", window_id, output], check=True)
    finally:
        app.stop()
finally:
    display.stop()
print(f"wrote {output}")
