"""Waiting with a deadline: every wait in the tests ends, and fails loudly."""

import os
import shutil
import time

# A suite whose program runs slowly (the 32-bit Windows program under
# emulation) gives every wait more time; a wait that passes still fails.
DEFAULT_TIMEOUT = float(os.environ.get("LUDORIA_WAIT_SECONDS", "15"))


class Timeout(AssertionError):
    pass


class Gone(AssertionError):
    """What a wait polls for can never come: the program has ended. Raised
    by a condition, it ends the wait at once rather than at its deadline."""


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.02):
    """Polls condition until it returns something true; never a fixed sleep."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Gone:
            raise
        except Exception as error:  # the accessible tree changes under us
            last_error = error
        time.sleep(interval)
    raise Timeout(f"timed out waiting for {what}" + (f" ({last_error!r})" if last_error else ""))


def processes_naming(path):
    """This user's processes whose command line or environment names path."""
    mark = os.fsencode(path)
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                named = mark in f.read()
            if not named:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    named = mark in f.read()
        except OSError:  # ended meanwhile, or another user's
            continue
        if named:
            found.append(int(pid))
    return found


def remove_when_unused(folder, what, timeout=30):
    """Removes folder once no process names it any more: a browser's helper
    processes outlive its driver for a moment and would write into a folder
    removed under them (a shader cache, a profile), leaving it behind."""
    wait_until(lambda: not processes_naming(folder), f"{what} to end", timeout=timeout)
    shutil.rmtree(folder, ignore_errors=True)
