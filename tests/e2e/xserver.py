"""An X server of the tests' own (Xvfb), a real window manager on it
(openbox), real input through XTEST, and windows found by their title."""

import os
import select
import subprocess
import time

from Xlib import X, XK
from Xlib import display as xdisplay
from Xlib.ext import xtest

from tests.e2e.waiting import DEFAULT_TIMEOUT, Timeout, wait_until


def find_x_window(x, title):
    """The viewable X window whose _NET_WM_NAME is title, or None."""
    wm_name = x.intern_atom("_NET_WM_NAME")
    utf8 = x.intern_atom("UTF8_STRING")

    def search(window):
        try:
            prop = window.get_full_property(wm_name, utf8)
            attributes = window.get_attributes()
        except Exception:
            return None
        if prop is not None and prop.value.decode() == title and \
                attributes.map_state == X.IsViewable:
            return window
        for child in window.query_tree().children:
            hit = search(child)
            if hit is not None:
                return hit
        return None

    return search(x.screen().root)


class Xvfb:
    """An X server on a free display, found by -displayfd rather than guessed.
    Without key repeat (-r): the server repeats a key that it sees held for
    its repeat delay (660 ms), and a server kept from running between a
    press and its release (a busy machine) sees it held, so that a key typed
    once could arrive twice."""

    def __init__(self, size="1024x768x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp", "-r",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    self.process.kill()
                    raise Timeout("Xvfb did not report its display in time")
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not report its display")
                number += chunk
        self.name = ":" + number.decode().strip()
        x = xdisplay.Display(self.name)
        try:
            repeats = x.get_keyboard_control().global_auto_repeat != X.AutoRepeatModeOff
        finally:
            x.close()
        if repeats:
            self.stop()
            raise RuntimeError(f"Xvfb on {self.name} repeats held keys despite -r")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class WindowManager:
    """openbox on a display, ready once it has claimed the screen."""

    def __init__(self, display):
        self.process = subprocess.Popen(["openbox", "--sm-disable"],
                                        env=dict(os.environ, DISPLAY=display.name),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Claiming the screen comes before openbox handles map requests: ready
        # is when a window of ours has been mapped and framed.
        x = xdisplay.Display(display.name)
        try:
            extents = x.intern_atom("_NET_FRAME_EXTENTS")
            probe = x.screen().root.create_window(0, 0, 10, 10, 0, x.screen().root_depth)
            probe.map()
            x.sync()
            wait_until(lambda: self._running() and probe.get_attributes().map_state == X.IsViewable
                       and probe.get_full_property(extents, X.AnyPropertyType),
                       "the window manager to frame a window")
            probe.destroy()
            x.sync()
        finally:
            x.close()

    def _running(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"openbox exited with {self.process.returncode}")
        return True

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Keyboard:
    """Real key events through XTEST, with the server's own keymap."""

    SPECIAL = {"\n": "Return", "\t": "Tab", " ": "space", "$": "dollar", "-": "minus",
               "+": "plus", ".": "period"}

    def __init__(self, x):
        self.x = x
        self.shift = x.keysym_to_keycode(XK.string_to_keysym("Shift_L"))

    def _keycode(self, name):
        keysym = XK.string_to_keysym(name)
        code = self.x.keysym_to_keycode(keysym)
        if not code:
            raise ValueError(f"no key for {name!r}")
        shifted = self.x.keycode_to_keysym(code, 0) != keysym
        return code, shifted

    def press(self, name, modifiers=()):
        """Presses one key by its keysym name, e.g. "Return" or "r", with modifiers held."""
        code, shifted = self._keycode(name)
        held = [self.x.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        if shifted:
            held.append(self.shift)
        for m in held:
            xtest.fake_input(self.x, X.KeyPress, m)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        for m in reversed(held):
            xtest.fake_input(self.x, X.KeyRelease, m)
        self.x.sync()

    def type(self, text):
        for c in text:
            self.press(self.SPECIAL.get(c, c))
