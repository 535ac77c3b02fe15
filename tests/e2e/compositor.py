"""A Wayland compositor of the tests' own: sway on its headless back end,
with a configuration, a runtime folder and sockets of its own, and real
input through one virtual keyboard and one virtual pointer that live as
long as it does (virtual_input, the tests' own client). GNOME's is in
mutter_session.py."""

import glob
import json
import os
import select
import subprocess
import tempfile
import time

from tests.e2e.waiting import DEFAULT_TIMEOUT, Timeout, wait_until

# evdev key codes (linux/input-event-codes.h) by keysym name, for the us
# keymap that virtual_input gives its keyboard.
_LETTERS = {c: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
            for code, c in enumerate(row, first)}
KEYS = {**_LETTERS, **{str(d): 2 + (d - 1) % 10 for d in range(10)},
        "Escape": 1, "minus": 12, "equal": 13, "BackSpace": 14, "Tab": 15, "Return": 28, "Control_L": 29,
        "Shift_L": 42, "period": 52, "Alt_L": 56, "space": 57, "F4": 62, "Home": 102, "Up": 103, "Left": 105,
        "Right": 106, "End": 107, "Down": 108, "Super_L": 125}
SHIFTED = {"plus": "equal"}  # keysyms typed with Shift held
CHARACTERS = {"\n": "Return", "\t": "Tab", " ": "space", "-": "minus", "+": "plus", ".": "period"}
BTN_LEFT = 272

SWAY_CONFIG = """\
xwayland disable
output * mode {width}x{height} scale {scale}
# As a desktop shows a window of this kind: floating, at the size it asks for.
for_window [app_id=".*"] floating enable
focus_follows_mouse no
"""


def end(process):
    """Ends process: asked first, then killed if it does not end within ten seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=10)


class Sway:
    """sway, headless, in folder (the test's own): its Wayland socket and its
    IPC socket are found there rather than named in advance."""

    def __init__(self, folder, width=1024, height=768, scale=1):
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="runtime-", dir=folder)  # 0700, as XDG wants it
        self.config = os.path.join(folder, "sway.config")
        with open(self.config, "w", encoding="utf-8") as f:
            f.write(SWAY_CONFIG.format(width=width, height=height, scale=scale))
        self.log = open(os.path.join(folder, "sway.log"), "w+b")
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        environment.update(XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                           WLR_RENDERER="pixman")
        self.process = subprocess.Popen(["sway", "-c", self.config], env=environment,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        try:
            self.wayland_display = wait_until(self._socket("wayland-*[0-9]"), "sway's Wayland socket")
            self.ipc = os.path.join(self.runtime, wait_until(self._socket("sway-ipc.*.sock"), "sway's IPC socket"))
            wait_until(lambda: self.message("-t", "get_outputs"), "sway to answer on its IPC socket")
        except BaseException:
            self.stop()
            raise

    def _socket(self, pattern):
        def found():
            if self.process.poll() is not None:
                raise RuntimeError(f"sway exited with {self.process.returncode}: {self.output()}")
            names = [os.path.basename(p) for p in glob.glob(os.path.join(self.runtime, pattern))]
            return names[0] if names else None
        return found

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def environment(self):
        """What a client of this compositor is started with."""
        return {"WAYLAND_DISPLAY": self.wayland_display, "XDG_RUNTIME_DIR": self.runtime}

    def message(self, *arguments):
        """swaymsg's answer, parsed."""
        run = subprocess.run(["swaymsg", "-s", self.ipc, "-r", *arguments], capture_output=True, text=True,
                             timeout=DEFAULT_TIMEOUT)
        if run.returncode != 0:
            raise RuntimeError(f"swaymsg {' '.join(arguments)}: {run.stdout}{run.stderr}")
        return json.loads(run.stdout)

    def command(self, command):
        answers = self.message(command)
        if not all(answer.get("success") for answer in answers):
            raise RuntimeError(f"sway refused {command!r}: {answers}")

    def views(self, pid):
        """The windows of the process pid, as sway's tree has them."""
        found = []

        def visit(node):
            if node.get("pid") == pid:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                visit(child)
        visit(self.message("-t", "get_tree"))
        return found

    def stop(self):
        end(self.process)
        self.log.close()


class Keys:
    """Keys by their keysym names, through a keyboard's key(name, pressed)."""

    def press(self, name, modifiers=(), held_until=None):
        """One key by its keysym name, with modifiers held; with held_until
        (a wait), the key itself held down too until it has returned."""
        held = list(modifiers)
        if name in SHIFTED:
            name = SHIFTED[name]
            held.append("Shift_L")
        for modifier in held:
            self.key(modifier, True)
        self.key(name, True)
        try:
            if held_until:
                held_until()
        finally:
            self.key(name, False)
            for modifier in reversed(held):
                self.key(modifier, False)

    def type(self, text):
        for c in text:
            self.press(CHARACTERS.get(c, c))


class VirtualInput(Keys):
    """One keyboard and one pointer on the compositor, for its whole run.
    Each event is in once the compositor has answered for it."""

    def __init__(self, executable, compositor):
        self.compositor = compositor
        self.process = subprocess.Popen([executable], env=dict(os.environ, **compositor.environment()),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            self._answer("ready")
        except BaseException:
            self.stop()
            raise

    def _answer(self, expected):
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        line = b""
        while not line.endswith(b"\n"):
            if time.monotonic() >= deadline or not select.select([self.process.stdout], [], [],
                                                                 deadline - time.monotonic())[0]:
                raise Timeout(f"virtual_input did not answer {expected!r} in time")
            chunk = os.read(self.process.stdout.fileno(), 1)
            if not chunk:
                raise RuntimeError(f"virtual_input ended: {self.process.stderr.read().decode(errors='replace')}")
            line += chunk
        if line.decode().strip() != expected:
            raise RuntimeError(f"virtual_input answered {line!r}")

    def _send(self, command):
        self.process.stdin.write(command.encode() + b"\n")
        self.process.stdin.flush()
        self._answer("ok")

    def key(self, name, pressed):
        self._send(f"key {KEYS[name]} {int(pressed)}")

    def move(self, x, y):
        """The pointer to (x, y) of the compositor's layout."""
        self._send(f"move {x} {y} {self.compositor.width} {self.compositor.height}")

    def click(self, x, y):
        """A left click at (x, y) of the compositor's layout."""
        self.move(x, y)
        self._send(f"button {BTN_LEFT} 1")
        self._send(f"button {BTN_LEFT} 0")

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()
        if not self.process.stdin.closed:
            self.process.stdin.close()
