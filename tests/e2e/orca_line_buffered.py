"""Runs Orca with its debug file line-buffered. Orca opens the file with the
default block buffering and ignores SIGTERM, so whatever it wrote last is
lost when a test has to kill it; with each line flushed, the log is whole.
It runs beside any other Orca, as below.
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
# Orca's launcher looks for every other process of this user named orca
# (pgrep -x orca): given --replace it kills them and waits until they are
# gone (a killed one stays a zombie until its test reaps it), else it will
# not start. Each test's Orca has a display and a bus of its own, so other
# Orcas (another suite's, run beside this one) are none of its business:
# this one neither looks for them nor takes that name.
launcher = runpy.run_path(ORCA, run_name="orca_launcher")["main"].__globals__
launcher["otherOrcas"] = lambda: []
launcher["setProcessName"] = lambda name: None
sys.exit(launcher["main"]())
