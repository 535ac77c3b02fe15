"""Orca, the screen reader, run on a test's own display with a home of its
own, and what it says, read from its debug log (line-buffered by
orca_line_buffered.py, so that each line is there as soon as it is spoken).
Every wait has a deadline. (Not named orca.py: the wrapper runs Orca from
this folder, where such a file would stand in for Orca's own package.)"""

import os
import re
import subprocess
import tempfile

from tests.e2e.waiting import wait_until

WRAPPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_line_buffered.py")
# Orca hears a focus change only once it listens for them, which Orca 48
# starts only after speaking the first focus: keys sent before are lost.
LISTENS_FOR_FOCUS = "registering listener for: object:state-changed:focused"


def version():
    """The installed Orca's major version: each speaks in words of its own."""
    out = subprocess.run(["/usr/bin/python3", "-c", "from orca import orca_platform; print(orca_platform.version)"],
                         capture_output=True, text=True, timeout=60, check=True).stdout
    return int(re.match(r"(\d+)\.", out).group(1))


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

    def lines(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.readlines()

    def wait_ready(self, first_words):
        """Orca has spoken first_words (the focus as it starts) and listens
        for focus changes."""
        self.wait_spoken(first_words)
        wait_until(lambda: any(LISTENS_FOR_FOCUS in line for line in self.lines()),
                   "Orca to listen for focus changes", timeout=60)

    def spoken(self):
        """Everything said so far, in order."""
        return [line.split("SPEECH OUTPUT: ", 1)[1].split("'")[1] for line in self.lines()
                if "SPEECH OUTPUT: '" in line]

    def wait_spoken(self, text, times=1):
        wait_until(lambda: self.spoken().count(text) >= times, f"Orca to say {text!r} {times} time(s)",
                   timeout=60)

    def stop(self):
        self.process.kill()  # it ignores SIGTERM
        self.process.wait(timeout=30)
        self.home.cleanup()
