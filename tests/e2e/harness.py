"""Drives the real Ludoria executable as a person would: an X server of its
own (Xvfb), real key presses and clicks through XTEST, and what the program
shows read back over the accessibility bus (AT-SPI)."""

import os
import signal
import subprocess
import time

import pyatspi
from gi.repository import Atspi
from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import xtest

DEFAULT_TIMEOUT = 15.0
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


class Timeout(AssertionError):
    pass


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.02):
    """Polls condition until it returns something true; never a fixed sleep."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the accessible tree changes under us
            last_error = error
        time.sleep(interval)
    raise Timeout(f"timed out waiting for {what}" + (f" ({last_error!r})" if last_error else ""))


class Xvfb:
    """An X server on a free display, found by -displayfd rather than guessed."""

    def __init__(self, size="1024x768x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not report its display")
                number += chunk
        self.name = ":" + number.decode().strip()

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


class Ludoria:
    """One run of the program under test, with its window and accessible tree."""

    def __init__(self, executable, display, clock=None, env=None):
        self.display = display
        environment = dict(os.environ, DISPLAY=display.name, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb")
        environment.pop("QT_ACCESSIBILITY", None)
        command = [executable]
        if clock is not None:
            # A frozen calendar clock; Qt's timers keep the real monotonic one.
            # Preloaded directly rather than through the faketime wrapper, so
            # the process found on the accessibility bus is the one started.
            environment["LD_PRELOAD"] = FAKETIME_LIBRARY
            environment["FAKETIME"] = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(clock))
            environment["TZ"] = "UTC"
            environment["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
            environment["FAKETIME_NO_CACHE"] = "1"
        environment.update(env or {})
        self.process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.x = xdisplay.Display(display.name)
        self.keyboard = Keyboard(self.x)
        self.app = wait_until(self._find_app, "the program on the accessibility bus")
        self.window = wait_until(lambda: self.find(role=pyatspi.ROLE_FRAME, name="Ludoria v 1.0"),
                                 "the main window")
        self.xwindow = wait_until(lambda: self.x_window_named("Ludoria v 1.0"), "the X window")
        self.focus(self.xwindow)

    # --- the accessible tree -------------------------------------------------

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                app.set_cache_mask(Atspi.Cache.NONE)  # always read what is shown now
                return app
        if self.process.poll() is not None:
            raise RuntimeError(f"the program exited with {self.process.returncode}")
        return None

    def find_all(self, role=None, name=None, root=None, showing_only=True):
        found = []

        def visit(node):
            if node is None:
                return
            state = node.getState()
            if showing_only and not state.contains(pyatspi.STATE_SHOWING) and \
                    node.getRole() != pyatspi.ROLE_APPLICATION:
                return
            if (role is None or node.getRole() == role) and (name is None or node.name == name):
                found.append(node)
            for child in node:
                visit(child)

        visit(root or self.app)
        return found

    def find(self, role=None, name=None, root=None):
        matches = self.find_all(role, name, root)
        return matches[0] if matches else None

    def field(self, label):
        return self.find(pyatspi.ROLE_TEXT, label)

    def text_of(self, accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    def labels_of(self, accessible):
        """The names of the labels that the accessible is labelled by."""
        return [relation.getTarget(i).name for relation in accessible.getRelationSet()
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for i in range(relation.getNTargets())]

    def total(self):
        for label in self.find_all(pyatspi.ROLE_LABEL, root=self.window):
            if label.description == "Total":
                return label.name
        raise AssertionError("no Total display")

    def focused(self):
        matches = [n for n in self.find_all(root=self.window)
                   if n.getState().contains(pyatspi.STATE_FOCUSED)]
        return matches[0] if matches else None

    def dialog(self, caption):
        for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME):
            box = self.find(role, caption)
            if box is not None:
                return box
        return None

    # --- X input ---------------------------------------------------------------

    def x_window_named(self, title):
        wm_name = self.x.intern_atom("_NET_WM_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")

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

        return search(self.x.screen().root)

    def window_icon_sizes(self):
        """The sizes of the images in the main window's _NET_WM_ICON."""
        prop = self.xwindow.get_full_property(self.x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        values, sizes = (prop.value if prop else []), []
        while len(values) >= 2:
            width, height = values[0], values[1]
            sizes.append((width, height))
            values = values[2 + width * height:]
        return sizes

    def focus(self, xwindow):
        """Without a window manager nothing gives a window the keyboard focus."""
        xwindow.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def focus_main_window(self):
        self.focus(self.xwindow)
        wait_until(lambda: self.window.getState().contains(pyatspi.STATE_ACTIVE),
                   "the main window to become active")

    def click(self, accessible):
        x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xtest.fake_input(self.x, X.MotionNotify, x=x + width // 2, y=y + height // 2)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def press(self, key, modifiers=()):
        self.keyboard.press(key, modifiers)

    def type(self, text):
        self.keyboard.type(text)

    def close_window(self):
        """What a window manager sends when the close box is pressed."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.xwindow, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.xwindow.send_event(event)
        self.x.sync()

    # --- the process -----------------------------------------------------------

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the program did not exit")
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        self.x.close()
