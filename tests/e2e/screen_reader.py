"""Orca, the screen reader, run on a test's own display with a home of its
own, and what it says, read from its debug log (line-buffered by
orca_line_buffered.py, so that each line is there as soon as it is spoken).
Every wait has a deadline. (Not named orca.py: the wrapper runs Orca from
this folder, where such a file would stand in for Orca's own package.)"""

import os
import subprocess
import tempfile

from tests.e2e.waiting import wait_until

WRAPPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_line_buffered.py")


class Orca:
    def __init__(self, display):
        """display: the X display (an Xvfb) whose accessibility bus it reads."""
        self.home = tempfile.TemporaryDirectory(prefix="ludoria-orca-")
        self.log = os.path.join(self.home.name, "orca.log")
        env = dict(os.environ, DISPLAY=display.name, HOME=self.home.name,
                   XDG_CONFIG_HOME=os.path.join(self.home.name, "config"),
                   XDG_DATA_HOME=os.path.join(self.home.name, "data"))
        self.process = subprocess.Popen(["/usr/bin/python3", WRAPPER, "--debug-file", self.log],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def spoken(self):
        """Everything said so far, in order."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [line.split("SPEECH OUTPUT: ", 1)[1].split("'")[1] for line in log
                    if "SPEECH OUTPUT: '" in line]

    def wait_spoken(self, text, times=1):
        wait_until(lambda: self.spoken().count(text) >= times, f"Orca to say {text!r} {times} time(s)",
                   timeout=60)

    def stop(self):
        self.process.kill()  # it ignores SIGTERM
        self.process.wait(timeout=30)
        self.home.cleanup()
