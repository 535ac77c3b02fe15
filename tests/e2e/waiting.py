"""Waiting with a deadline: every wait in the tests ends, and fails loudly."""

import os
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
