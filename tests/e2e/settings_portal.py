"""The desktop's settings portal as a GNOME session has it, on the session
bus, for as long as it runs: what Qt's title bar reads there (its buttons'
layout, its face, light or dark), with this machine's GNOME defaults, read
from the installed schemas.
  python3 -m tests.e2e.settings_portal"""

import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop

os.environ["GSETTINGS_BACKEND"] = "memory"  # the schemas' defaults, nobody's own settings
from gi.repository import Gio, GLib  # noqa: E402  (after the backend is chosen)

INTERFACE = "org.freedesktop.portal.Settings"
WM = "org.gnome.desktop.wm.preferences"


def settings():
    wm = Gio.Settings.new(WM)
    return {WM: {key: dbus.String(wm.get_string(key)) for key in ("button-layout", "titlebar-font")},
            # GNOME's default scheme, "default": no preference, which Qt draws light
            "org.freedesktop.appearance": {"color-scheme": dbus.UInt32(0)}}


class Settings(dbus.service.Object):
    def __init__(self, bus, values):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.values = values

    @dbus.service.method(INTERFACE, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, namespaces):
        return {name: dbus.Dictionary(keys, signature="sv") for name, keys in self.values.items()
                if not namespaces or name in namespaces}

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        try:
            return self.values[namespace][key]
        except KeyError:
            raise dbus.exceptions.DBusException(f"no {namespace} {key}",
                                                name="org.freedesktop.portal.Error.NotFound") from None


if __name__ == "__main__":
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Settings(bus, settings())
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)  # held while it runs
    GLib.MainLoop().run()
