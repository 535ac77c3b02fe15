"""Makes docs/screenshot-windows.png: the Windows program under Wine at 96
pixels per inch, after the same roll as the Linux screenshot; or at another
density, into another file, on the tests' 1024 x 768 screen.
Usage: /usr/bin/python3 -m docs.screenshot_windows BUILD_DIR [PPI OUTPUT]
(BUILD_DIR: a Windows build with its tests)"""

import os
import subprocess
import sys

from tests.e2e.harness import Xvfb, wait_until
from tests.windows.driver import Ludoria
from tests.windows.wine import Wine, arch_of

build = os.path.abspath(sys.argv[1])
ppi = int(sys.argv[2]) if len(sys.argv) > 2 else 96
output = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "screenshot-windows.png")
display = Xvfb()
try:
    wine = Wine(os.path.join(build, "wineprefix"), display, arch_of(os.path.join(build, "app", "ludoria.exe")))
    try:
        wine.set_pixels_per_inch(ppi)
        app = Ludoria(wine, display, build, ppi=ppi)
        try:
            app.type("20\t3\t ")
            wait_until(lambda: app.control("bonus")["visible"], "the bonus field")
            app.press("Tab", ["Shift_L"])
            app.type("4")
            app.click("roll")
            wait_until(lambda: app.text("total") != "", "a total")
            subprocess.run(["import", "-display", display.name, "-window", hex(app.xwindow.id), output],
                           check=True, timeout=60)
        finally:
            app.stop()
    finally:
        wine.set_pixels_per_inch(96)  # as the tests expect the prefix
        wine.stop()
finally:
    display.stop()
print(f"wrote {os.path.normpath(output)}")
