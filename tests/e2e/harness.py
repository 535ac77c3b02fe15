"""Drives the real Ludoria executable as a person would: an X server of its
own (Xvfb), real key presses and clicks through XTEST, and what the program
shows read back over the accessibility bus (AT-SPI)."""

import os
import signal
import subprocess
import time

import pyatspi
from gi.repository import Atspi
from Xlib import X, display as xdisplay, protocol
from Xlib.ext import xtest

# Re-exported: what the suites and scripts use comes from here.
from tests.e2e.expected_layout import WINDOW_CAPTION
from tests.e2e.waiting import DEFAULT_TIMEOUT, Timeout, wait_until  # noqa: F401
from tests.e2e.xserver import Keyboard, WindowManager, Xvfb, find_x_window  # noqa: F401


def faketime_library():
    """libfaketime of the architecture the program is built for, this machine's
    own: with a second architecture's copy installed beside it (i386, for
    32-bit Wine), the first match of a glob would be a library the loader
    skips, and the clock would run."""
    multiarch = subprocess.run(["gcc", "-print-multiarch"], capture_output=True, text=True,
                               timeout=30, check=True).stdout.strip()
    library = f"/usr/lib/{multiarch}/faketime/libfaketime.so.1"
    if not os.path.exists(library):
        raise RuntimeError(f"{library} is not installed (Debian package libfaketime): "
                           "the calendar clock cannot be frozen")
    return library


def faketime_files(pid):
    """libfaketime keeps a semaphore and a shared-memory file in /dev/shm for
    each process it is preloaded into, named by the process's id, and removes
    them only at a normal exit: a program ended by a signal leaves them. Only
    this user's count: a file of another user's that bears the same number
    was left by another process that once had that id."""
    names = (f"/dev/shm/faketime_shm_{pid}", f"/dev/shm/sem.faketime_sem_{pid}")
    return [name for name in names if os.path.exists(name) and os.stat(name).st_uid == os.geteuid()]


def remove_faketime_files(pid):
    for name in faketime_files(pid):
        try:
            os.unlink(name)
        except FileNotFoundError:
            pass


def program_environment(base, clock=None, env=None):
    """The program's environment: base, with the accessibility bridge always
    on, the calendar clock frozen at clock (when given), and env over it
    (None: not set at all)."""
    environment = dict(base, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("QT_ACCESSIBILITY", None)
    if clock is not None:
        # A frozen calendar clock; Qt's timers keep the real monotonic one.
        # Preloaded directly rather than through the faketime wrapper, so
        # the process found on the accessibility bus is the one started.
        environment["LD_PRELOAD"] = faketime_library()
        environment["FAKETIME"] = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(clock))
        environment["TZ"] = "UTC"
        environment["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        environment["FAKETIME_NO_CACHE"] = "1"
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    return environment


class Ludoria:
    """One run of the program under test, with its window and accessible tree."""

    def __init__(self, executable, display, clock=None, env=None):
        self.display = display
        environment = program_environment(dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb"),
                                          clock, env)
        command = [executable]
        self.process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        try:
            self.x = xdisplay.Display(display.name)
            self.keyboard = Keyboard(self.x)
            self.app = wait_until(self._find_app, "the program on the accessibility bus")
            self.window = wait_until(
                lambda: self.find(role=pyatspi.ROLE_FRAME, name=WINDOW_CAPTION), "the main window")
            self.xwindow = wait_until(lambda: self.x_window_named(WINDOW_CAPTION), "the X window")
        except BaseException:
            self.process.kill()  # no stray program left behind by a failed start
            self.process.wait(timeout=10)
            remove_faketime_files(self.process.pid)
            raise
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
        return find_x_window(self.x, title)

    def window_icon_sizes(self):
        """The sizes of the images in the main window's _NET_WM_ICON."""
        prop = self.xwindow.get_full_property(self.x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        values, sizes = (prop.value if prop else []), []
        while len(values) >= 2:
            width, height = values[0], values[1]
            sizes.append((width, height))
            values = values[2 + width * height:]
        return sizes

    def x_text(self, name):
        """A UTF-8 text property of the main X window, e.g. _NET_WM_NAME."""
        prop = self.xwindow.get_full_property(self.x.intern_atom(name),
                                              self.x.intern_atom("UTF8_STRING"))
        return prop.value.decode() if prop is not None else None

    def outer_bounds(self):
        """(left, top, width, height) of the window with the frame that the window
        manager reports in _NET_FRAME_EXTENTS, or None before it has reported one."""
        extents = self.xwindow.get_full_property(self.x.intern_atom("_NET_FRAME_EXTENTS"),
                                                 X.AnyPropertyType)
        if extents is None:
            return None
        left, right, top, bottom = extents.value
        root = self.x.screen().root
        origin = root.translate_coords(self.xwindow, 0, 0)
        size = self.xwindow.get_geometry()
        return (origin.x - left, origin.y - top, size.width + left + right,
                size.height + top + bottom), (left, right, top, bottom)

    def close_by_window_manager(self):
        """Asks the window manager to close the window, as its close box does."""
        root = self.x.screen().root
        event = protocol.event.ClientMessage(
            window=self.xwindow, client_type=self.x.intern_atom("_NET_CLOSE_WINDOW"),
            data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.sync()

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
                self.process.wait(timeout=10)
        remove_faketime_files(self.process.pid)
        self.process.stdout.close()
        self.process.stderr.close()
        self.x.close()
