"""Runs Orca with its debug file line-buffered. Orca opens the file with the
default block buffering and ignores SIGTERM, so whatever it wrote last is
lost when a test has to kill it; with each line flushed, the log is whole.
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
runpy.run_path(ORCA, run_name="__main__")
