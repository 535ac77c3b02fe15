"""Holds text (read from stdin) on mutter's clipboard through a remote
desktop session of its own, until ended: what wl-copy does where wlroots'
data-control is, which mutter lacks. Prints "ready" once mutter offers it.
Usage: python3 -m tests.e2e.mutter_clipboard < TEXT (on mutter's bus)."""

import os
import signal
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

from tests.e2e.waiting import DEFAULT_TIMEOUT

SERVICE = "org.gnome.Mutter.RemoteDesktop"
TYPES = ["text/plain;charset=utf-8", "text/plain"]


def main():
    text = sys.stdin.buffer.read()
    bus = dbus.SessionBus(mainloop=DBusGMainLoop())
    path = bus.get_object(SERVICE, "/org/gnome/Mutter/RemoteDesktop").CreateSession(
        dbus_interface=SERVICE, timeout=DEFAULT_TIMEOUT)
    session = dbus.Interface(bus.get_object(SERVICE, path), SERVICE + ".Session")
    loop = GLib.MainLoop()

    def transfer(mime_type, serial):
        written = False
        try:
            with os.fdopen(session.SelectionWrite(serial, timeout=DEFAULT_TIMEOUT).take(), "wb") as pipe:
                pipe.write(text)
            written = True
        finally:
            session.SelectionWriteDone(serial, written, timeout=DEFAULT_TIMEOUT)
    session.connect_to_signal("SelectionTransfer", transfer)
    session.connect_to_signal("Closed", loop.quit)
    session.Start(timeout=DEFAULT_TIMEOUT)
    session.EnableClipboard({"mime-types": dbus.Array(TYPES, signature="s")}, timeout=DEFAULT_TIMEOUT)
    print("ready", flush=True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()
    try:
        session.Stop(timeout=DEFAULT_TIMEOUT)
    except dbus.DBusException:
        pass  # gone with mutter


if __name__ == "__main__":
    main()
