"""ludoria.exe under Wine as the end-to-end tests and the screenshot drive
it: real X input, and a separate Win32 probe process (window_probe.exe) that
reads the window as a screen reader would."""

import json
import os
import subprocess
import threading
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

from tests.e2e.expected_layout import CONTROLS, REFUSAL_CAPTION, WINDOW_CAPTION, scaled
from tests.e2e.harness import Keyboard, Timeout, faketime_library, find_x_window, wait_until
from tests.e2e.scenarios import CLOCK, Seeds
from tests.e2e.waiting import Gone
from tests.windows.wine import arch_of

CAPTION = WINDOW_CAPTION


class Ludoria:
    """One run of ludoria.exe under Wine, driven through X and read by the probe."""

    def __init__(self, wine, display, build, exe=None, ppi=96):
        """build: the Windows build whose probe reads the window; exe: the
        program, build's own unless given."""
        self.wine, self.build = wine, build
        exe = exe or os.path.join(build, "app", "ludoria.exe")
        frozen = arch_of(exe) == "win64"  # libfaketime reaches 64-bit Wine's processes only
        self.places = {role: (scaled(bounds[0], ppi), scaled(bounds[1], ppi))
                       for role, (_, bounds, _) in CONTROLS.items()}
        self.await_no_window()  # so that the probe reads this run's window and no other
        env = dict(wine.env)
        if frozen:
            env.update(LD_PRELOAD=faketime_library(), TZ="UTC",
                       FAKETIME=time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(CLOCK)),
                       FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1")
        self.x = xdisplay.Display(display.name)
        self.keyboard = Keyboard(self.x)
        # A start that shows no window in time (seen under emulation, right
        # after Wine's server restarted) is ended, with everything in the
        # prefix, and made once more; a second failure fails the test.
        for last in (False, True):
            launched = time.time()
            self.process = subprocess.Popen([wine.loader, exe], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.state = wait_until(lambda: self.read(), "the window, read by the probe", timeout=120)
                # Seeded while its window was built: between the launch and now.
                self.seeds = Seeds.frozen_at(CLOCK) if frozen else Seeds(int(launched), int(time.time()))
                self.xwindow = wait_until(lambda: self.x_window_named(CAPTION), "the X window")
                break
            except BaseException as error:
                self.process.kill()  # no stray program left behind by a failed start
                self.process.wait(timeout=30)
                if last or not isinstance(error, Timeout):
                    self.x.close()
                    raise
                wine.stop()
        self.focus(self.xwindow)

    def probe(self, *arguments):
        """The probe's answer, or None. A call now and then hangs in a fresh
        prefix (seen for minutes, right after a launch) where a second one
        answers at once: each call has a deadline, and one more try."""
        command = [os.path.join(self.build, "tests", "windows", "window_probe.exe"), *arguments]
        try:
            run = self.wine.run(command, capture_output=True, text=True, timeout=30)
        except subprocess.TimeoutExpired:
            run = self.wine.run(command, capture_output=True, text=True, timeout=30)
        lines = run.stdout.strip().splitlines()
        result = json.loads(lines[-1]) if lines else {"error": "no output"}
        return None if "error" in result else result

    def await_no_window(self):
        """No main window of an earlier run: one that a hung run left behind
        is ended, with everything else in the prefix, so that no test inherits it."""
        def none_left():
            return (self.probe("count") or {}).get("count") == 0
        try:
            wait_until(none_left, "no main window left from an earlier run", timeout=30)
        except Timeout:
            self.wine.stop()
            wait_until(none_left, "no main window left once the prefix's programs were ended", timeout=60)

    def read(self):
        status = self.process.poll()
        if status is not None:  # every read would fail until the deadline
            raise Gone(f"the program ended while under test, with status {status}")
        state = self.probe("read")
        if state is None or not state["visible"]:  # found before it was built and shown
            return None
        state["at"] = {tuple(c["bounds"][:2]): c for c in state["controls"]}
        return state

    def control(self, name, state=None):
        return (state or self.read())["at"][self.places[name]]

    def text(self, name):
        return self.control(name)["text"]

    def focused_name(self):
        """The focused control's name as a screen reader reads it, through oleacc."""
        state, names = self.read(), self.probe("names")
        if state is None or names is None:
            return None
        return next((c["name"] for c in names["controls"] if c["id"] == state["focus"]), None)

    def focused(self):
        state = self.read()
        return next((name for name, place in self.places.items()
                     if state["at"][place]["id"] == state["focus"]), None)

    def x_window_named(self, title):
        return find_x_window(self.x, title)

    def focus(self, xwindow):
        """Without a window manager, Wine's windows get the keyboard only this way."""
        xwindow.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def click(self, name):
        left, top, width, height = self.control(name)["screen"]
        xtest.fake_input(self.x, X.MotionNotify, x=left + width // 2, y=top + height // 2)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def type(self, text):
        self.keyboard.type(text)

    def press(self, key, modifiers=()):
        self.keyboard.press(key, modifiers)

    # --- the scenarios' driver --------------------------------------------------

    def total(self):
        return self.text("total")

    def visible(self, name):
        return self.control(name)["visible"]

    def checked(self):
        return self.control("check")["checked"]

    def paste(self, text):
        if self.probe("clipboard", text) is None:
            raise AssertionError("the clipboard could not be set")
        self.press("v", ["Control_L"])

    def refusal(self, test):
        """Reads the box while it is up, checks whom it blocks, then closes it."""
        box = self.dismiss_box(REFUSAL_CAPTION)
        test.assertEqual(box["owner"], CAPTION, "the box is owned by the main window")
        test.assertTrue(box["owner_in_program"])
        # None is a window that is not there, and fails as surely as True.
        test.assertIs(box["main_enabled"], False, "the main window takes no input meanwhile")
        test.assertIs(box["task_bar_window_enabled"], False, "nor does the task-bar window")
        wait_until(lambda: self.read()["active"], "the main window active again")
        return box["texts"], box["buttons"], box["icon"]

    def listen(self):
        """A second probe holds an out-of-context event hook, as a screen reader does."""
        self.listener = self.wine.start([os.path.join(self.build, "tests", "windows", "window_probe.exe"), "listen", "120"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.heard_lines = []
        ready = threading.Event()

        def read():
            for line in self.listener.stdout:
                if '"listening"' in line:
                    ready.set()
                elif line.strip():
                    self.heard_lines.append(json.loads(line))
        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        if not ready.wait(timeout=60):
            raise AssertionError("the listening probe did not start in 60 s")

    def announced(self):
        return [(e["name"], e["description"]) for e in list(self.heard_lines)
                if e["event"] == 0x8019 and e["id"] == self.control("total")["id"]]

    def box_shown(self):
        return self.probe("box", REFUSAL_CAPTION, "now") is not None

    def close_window(self):
        if self.probe("close") is None:
            raise AssertionError("no main window to close")

    def dismiss_box(self, caption):
        """Reads the box, then presses Enter on it as a person would."""
        box = wait_until(lambda: self.probe("box", caption), f"the box {caption!r}")
        self.focus(wait_until(lambda: self.x_window_named(caption), "the box's X window"))
        self.press("Return")
        wait_until(lambda: self.x_window_named(caption) is None, "the box to close")
        self.focus(self.xwindow)
        return box

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not exit") from None

    def stop(self):
        listener = getattr(self, "listener", None)
        if listener:
            if listener.poll() is None:
                listener.kill()
                listener.wait(timeout=30)
            self.reader.join(timeout=30)  # it ends at the pipe's end, before the pipe is closed
            listener.stdout.close()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        self.await_no_window()
        self.x.close()
