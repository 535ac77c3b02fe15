"""Runs Orca with its debug file line-buffered. Orca opens the file with the
default block buffering and ignores SIGTERM, so whatever it wrote last is
lost when a test has to kill it; with each line flushed, the log is whole.
Nor does it touch another Orca (below).
Usage: orca_line_buffered.py ORCA_ARGUMENTS..."""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"
_open = builtins.open


def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if buffering == -1 and "b" not in mode and ("w" in mode or "a" in mode):
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered
sys.argv = [ORCA] + sys.argv[1:]
# Orca's launcher refuses to start beside another Orca of the same user, and
# with --replace kills every one (pgrep -x orca): another suite's, on another
# display, running at the same time. This one keeps to its own display.
launcher = runpy.run_path(ORCA, run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
