"""Makes docs/screenshot-mutter.png: Ludoria as a native Wayland client of
GNOME's mutter (headless), after a roll with a bonus, with the title bar Qt
draws itself (mutter draws none for a Wayland window), cut from a frame of
mutter's screen cast. Run through docs/screenshot-wayland.sh mutter, which
gives it an unprivileged user and a D-Bus session."""

import shutil
import sys
import tempfile

from docs.screenshot_roll import CLOCK, play_the_roll
from tests.e2e.mutter_session import Mutter, RemoteDesktop
from tests.e2e.test_wayland import MutterLudoria

executable, output = sys.argv[1], sys.argv[3]
folder = tempfile.mkdtemp(prefix="screenshot-")
try:
    mutter = Mutter(folder, screen_cast=True)
    try:
        remote = RemoteDesktop(mutter)
        desktop = remote.frame()
        app = MutterLudoria(executable, mutter, remote, clock=CLOCK)
        try:
            app.focus_main_window()
            app.locate(desktop)
            app.wait_input()
            play_the_roll(app)
            remote.move(0, 0)  # Roll no longer under the pointer
            frame, window = app.settled(desktop)
            with open(output, "wb") as f:
                f.write(frame.crop(*window).png())
        finally:
            app.stop()
            remote.stop()
    finally:
        mutter.stop()
finally:
    shutil.rmtree(folder)
print(f"wrote {output}")
