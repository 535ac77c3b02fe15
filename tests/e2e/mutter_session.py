"""GNOME's compositor of the tests' own: mutter, headless, on a virtual
monitor, with a runtime folder of its own, driven through its remote desktop
API, with the PipeWire that its screen cast goes through."""

import glob
import os
import subprocess
import tempfile

from tests.e2e.compositor import BTN_LEFT, KEYS, Keys, end
from tests.e2e.frame import Frame
from tests.e2e.waiting import DEFAULT_TIMEOUT, wait_until


class PipeWire:
    """A PipeWire daemon and its session manager (which links a stream to
    what reads it) of the compositor's own, in its runtime folder: mutter
    casts its screen there."""

    def __init__(self, folder, runtime):
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        self.log = open(os.path.join(folder, "pipewire.log"), "w+b")
        self.processes = [subprocess.Popen([name], env=environment, stdout=self.log, stderr=subprocess.STDOUT)
                          for name in ("pipewire", "wireplumber")]
        try:
            def listening():
                for process in self.processes:
                    if process.poll() is not None:
                        raise RuntimeError(f"{process.args[0]} exited with {process.returncode}: {self.output()}")
                return os.path.exists(os.path.join(runtime, "pipewire-0"))
            wait_until(listening, "PipeWire's socket")
        except BaseException:
            self.stop()
            raise

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def stop(self):
        for process in reversed(self.processes):
            end(process)
        self.log.close()


class Mutter:
    """GNOME's compositor, headless, on a virtual monitor, with a runtime
    folder of its own, on the session bus it is started under (its remote
    desktop service is found there), with GNOME's settings portal
    (settings_portal.py); with screen_cast, a PipeWire of its own to cast its
    monitor through."""

    def __init__(self, folder, width=1024, height=768, screen_cast=False):
        import dbus  # python3-dbus: only the mutter suite needs it
        from dbus.mainloop.glib import DBusGMainLoop
        DBusGMainLoop(set_as_default=True)  # signals (a stream's node) arrive through GLib
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="runtime-", dir=folder)
        self.pipewire = PipeWire(folder, self.runtime) if screen_cast else None
        self.log = open(os.path.join(folder, "mutter.log"), "w+b")
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["XDG_RUNTIME_DIR"] = self.runtime
        self.process = self.portal = None
        try:
            self.process = subprocess.Popen(["mutter", "--headless", "--wayland", "--no-x11",
                                             "--virtual-monitor", f"{width}x{height}"], env=environment,
                                            stdout=self.log, stderr=subprocess.STDOUT)
            self.wayland_display = wait_until(self._socket, "mutter's Wayland socket")
            self.bus = dbus.SessionBus()
            wait_until(lambda: self._running() and self.bus.name_has_owner("org.gnome.Mutter.RemoteDesktop"),
                       "mutter's remote desktop service")
            # GNOME's settings portal: Qt's Adwaita title bar takes its buttons from it, and draws none without.
            self.portal = subprocess.Popen(["/usr/bin/python3", "-m", "tests.e2e.settings_portal"],
                                           cwd=os.path.join(os.path.dirname(__file__), "..", ".."),
                                           stdout=self.log, stderr=subprocess.STDOUT)
            wait_until(lambda: self._portal_up() and self.bus.name_has_owner("org.freedesktop.portal.Desktop"),
                       "the settings portal")
        except BaseException:
            self.stop()
            raise

    def _portal_up(self):
        if self.portal.poll() is not None:
            raise RuntimeError(f"the settings portal exited with {self.portal.returncode}: {self.output()}")
        return True

    def _running(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"mutter exited with {self.process.returncode}: {self.output()}")
        return True

    def _socket(self):
        self._running()
        names = [os.path.basename(p) for p in glob.glob(os.path.join(self.runtime, "wayland-*[0-9]"))]
        return names[0] if names else None

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]

    def environment(self):
        """What a client of this session gets: a GNOME session says it is
        GNOME, on which Qt draws its Adwaita title bar where it has one (Qt 6.8,
        not 6.4)."""
        return {"WAYLAND_DISPLAY": self.wayland_display, "XDG_RUNTIME_DIR": self.runtime,
                "XDG_CURRENT_DESKTOP": "GNOME"}

    def set_scale(self, scale):
        """The virtual monitor at scale, for this run (DisplayConfig's temporary method)."""
        display_config = self.bus.get_object("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
        interface = "org.gnome.Mutter.DisplayConfig"
        serial, monitors, _, _ = display_config.GetCurrentState(dbus_interface=interface, timeout=DEFAULT_TIMEOUT)
        (connector, *_), modes, _ = monitors[0]
        mode = next(mode for mode in modes if mode[6].get("is-current"))
        if not any(abs(supported - scale) < 1e-6 for supported in mode[5]):
            raise RuntimeError(f"mutter offers scales {list(mode[5])} for the virtual monitor, not {scale}")
        temporary = 1
        display_config.ApplyMonitorsConfig(serial, temporary, [(0, 0, float(scale), 0, True, [(connector, mode[0], {})])],
                                           {}, dbus_interface=interface, timeout=DEFAULT_TIMEOUT)

        def applied():
            _, _, logical, _ = display_config.GetCurrentState(dbus_interface=interface, timeout=DEFAULT_TIMEOUT)
            return abs(logical[0][2] - scale) < 1e-6
        wait_until(applied, f"mutter's monitor at scale {scale}")

    def stop(self):
        if self.portal:
            end(self.portal)
        if self.process:
            end(self.process)
        self.log.close()
        if self.pipewire:
            self.pipewire.stop()


class RemoteDesktop(Keys):
    """Keys and the pointer through mutter's own remote desktop API, one
    session for the compositor's whole run: evdev key codes, as a real
    keyboard's, and the pointer moved to a point of the monitor, which a
    screen cast of it (the session's own, through mutter's PipeWire) names;
    frames of that cast show where windows are."""

    def __init__(self, mutter):
        import dbus
        self.dbus, self.mutter = dbus, mutter
        service = "org.gnome.Mutter.RemoteDesktop"
        path = mutter.bus.get_object(service, "/org/gnome/Mutter/RemoteDesktop").CreateSession(
            dbus_interface=service, timeout=DEFAULT_TIMEOUT)
        session = mutter.bus.get_object(service, path)
        self.session = dbus.Interface(session, service + ".Session")
        session_id = session.Get(service + ".Session", "SessionId", dbus_interface=dbus.PROPERTIES_IFACE,
                                 timeout=DEFAULT_TIMEOUT)
        cast = "org.gnome.Mutter.ScreenCast"
        wait_until(lambda: mutter.bus.name_has_owner(cast), "mutter's screen cast service")
        cast_path = mutter.bus.get_object(cast, "/org/gnome/Mutter/ScreenCast").CreateSession(
            {"remote-desktop-session-id": session_id}, dbus_interface=cast, timeout=DEFAULT_TIMEOUT)
        # "": the primary monitor, the virtual one.
        self.stream = dbus.Interface(mutter.bus.get_object(cast, cast_path), cast + ".Session").RecordMonitor(
            "", {}, timeout=DEFAULT_TIMEOUT)
        nodes = []
        receiver = mutter.bus.add_signal_receiver(nodes.append, "PipeWireStreamAdded", cast + ".Stream",
                                                  path=self.stream)
        self.session.Start(timeout=DEFAULT_TIMEOUT)
        try:
            from gi.repository import GLib
            context = GLib.MainContext.default()

            def announced():
                context.iteration(False)
                return nodes and nodes[0]
            self.node = wait_until(announced, "the screen cast's PipeWire stream")
        except BaseException:
            self.stop()
            raise
        finally:
            receiver.remove()

    def key(self, name, pressed):
        # A method call answered: mutter has taken the key.
        self.session.NotifyKeyboardKeycode(self.dbus.UInt32(KEYS[name]), self.dbus.Boolean(pressed),
                                           timeout=DEFAULT_TIMEOUT)

    def move(self, x, y):
        """The pointer to (x, y) of the monitor, in logical pixels."""
        self.session.NotifyPointerMotionAbsolute(self.stream, float(x), float(y), timeout=DEFAULT_TIMEOUT)

    def click(self, x, y):
        self.move(x, y)
        for pressed in (True, False):
            self.session.NotifyPointerButton(BTN_LEFT, self.dbus.Boolean(pressed), timeout=DEFAULT_TIMEOUT)

    def frame(self):
        """The monitor as the cast shows it now: a Frame."""
        run = subprocess.run(["/usr/bin/python3", "-m", "tests.e2e.screen_cast_frame", str(self.node)],
                             env=dict(os.environ, XDG_RUNTIME_DIR=self.mutter.runtime), capture_output=True,
                             timeout=2 * DEFAULT_TIMEOUT, cwd=os.path.join(os.path.dirname(__file__), "..", ".."))
        if run.returncode != 0:
            raise RuntimeError(f"no frame from the screen cast: {run.stderr.decode(errors='replace')[-2000:]}")
        return Frame.from_ppm(run.stdout)

    def stop(self):
        try:
            self.session.Stop(timeout=DEFAULT_TIMEOUT)
        except self.dbus.DBusException:
            pass  # gone with mutter
