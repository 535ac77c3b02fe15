"""Runs Windows programs under Wine in a private prefix, on an X server of
their own, each with a deadline: 64-bit Wine, or 32-bit Wine in a 32-bit
prefix where the host runs 32-bit code (see scripts/host-runs-i386.sh).
Nothing is written outside the prefix's own folder: Wine gets a home and XDG
folders beside the prefix, and its menu builder, which would put launchers
and icons into the desktop's menus, is turned off."""

import glob
import os
import shutil
import subprocess
import sys

from tests.e2e.xserver import Xvfb

# The loaders directly: Debian's wine wrapper picks one by what it finds.
LOADERS = {"win64": "/usr/lib/wine/wine64", "win32": "/usr/lib/wine/wine"}
WINESERVER = "/usr/lib/wine/wineserver"
# Wine's own fonts, MS Sans Serif among them (Debian package fonts-wine). Wine
# reads fonts from the prefix's C:\windows\Fonts and fontconfig's folders,
# and neither holds these, so without them "MS Sans Serif" falls back to
# Liberation Sans.
WINE_FONTS = "/usr/share/wine/fonts"


def arch_of(exe):
    """win32 or win64, from the PE header's machine field."""
    with open(exe, "rb") as f:
        data = f.read(4096)
    pe = int.from_bytes(data[0x3C:0x40], "little")
    machine = int.from_bytes(data[pe + 4:pe + 6], "little")
    return {0x14C: "win32", 0x8664: "win64"}[machine]


def emulated():
    """Whether 32-bit programs run here only through qemu (i386/run-emulated.sh)."""
    return os.environ.get("LUDORIA_I386") == "emulated"


def wow64_ready(prefix):
    """Whether a 64-bit prefix can run 32-bit programs: its 32-bit system
    folder is filled only where wineboot could run 32-bit code."""
    return os.path.exists(os.path.join(prefix, "drive_c", "windows", "syswow64", "kernel32.dll"))


def how_it_runs(exe):
    """What the log says of a program: its bits, and whether emulated."""
    if arch_of(exe) == "win64":
        return "64-bit, native"
    return "32-bit, emulated by qemu-i386 in a 64-bit prefix" if emulated() else "32-bit, native"


class Wine:
    def __init__(self, prefix, display, arch="win64", fresh=False):
        """fresh: the prefix is emptied first, so that nothing of an earlier run counts.
        Under emulation a 32-bit program runs in a 64-bit prefix, through Wine's
        WoW64: it alone is emulated, while Wine's server and services, the probe
        and the driver run natively. That prefix is made inside the emulation's
        namespace and is its own (PREFIX-wow64): a native run never shares it."""
        prefix = os.path.abspath(prefix)
        if arch == "win32" and emulated():
            arch = "win64"
            prefix += "-wow64"
            fresh = fresh or (os.path.exists(os.path.join(prefix, "system.reg")) and not wow64_ready(prefix))
        self.loader = LOADERS[arch]
        home = prefix + "-home"  # Wine's idea of the user's home, beside the prefix
        self.prefix = prefix
        if fresh:
            self._end_server(without_tmpdir(dict(os.environ, WINEPREFIX=prefix)))
            shutil.rmtree(prefix, ignore_errors=True)
            shutil.rmtree(home, ignore_errors=True)
        xdg = {name: os.path.join(home, folder) for name, folder in (
            ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"), ("XDG_CACHE_HOME", ".cache"),
            ("XDG_STATE_HOME", ".local/state"))}
        for folder in xdg.values():
            os.makedirs(folder, exist_ok=True)
        self.env = without_tmpdir(dict(
            os.environ, WINEPREFIX=prefix, WINEARCH=arch, WINEDEBUG="-all", HOME=home, **xdg,
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d", DISPLAY=display.name))
        self.env.pop("WAYLAND_DISPLAY", None)
        # Whatever an earlier run left in this prefix goes first: its windows
        # would answer the probe.
        self._end_server()
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            # Once per prefix, about 10 s; no Mono or Gecko dialogs.
            subprocess.run([self.loader, "wineboot", "-i"], env=self.env, check=True, timeout=300,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
        wine_fonts = glob.glob(os.path.join(WINE_FONTS, "*"))
        if not wine_fonts:
            raise RuntimeError(f"Wine's fonts are missing from {WINE_FONTS} (package fonts-wine)")
        for font in wine_fonts:
            if not os.path.exists(os.path.join(fonts, os.path.basename(font))):
                shutil.copy(font, fonts)
        # Started once here, so that no test waits on Wine's own start-up.
        subprocess.run([self.loader, "cmd", "/c", "exit"], env=self.env, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def set_pixels_per_inch(self, ppi):
        """The display density, which Wine reads when its server starts: the
        server is restarted, and so is every program running under it."""
        subprocess.run([self.loader, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", str(ppi), "/f"], env=self.env, timeout=120, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120)
        self._end_server()
        subprocess.run([self.loader, "cmd", "/c", "exit"], env=self.env, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, command, timeout=300, **kwargs):
        return subprocess.run([self.loader] + command, env=self.env, timeout=timeout, **kwargs)

    def start(self, command, **kwargs):
        return subprocess.Popen([self.loader] + command, env=self.env, **kwargs)

    def stop(self):
        self._end_server()

    def _end_server(self, env=None):
        """Ends the prefix's server and what runs under it. Debian's Wine makes
        its server's folder anew at each start, /tmp/wine-XXXXXX/server-DEV-INODE
        (of the prefix), and leaves it: this prefix's go with its server."""
        env = env or self.env
        subprocess.run([WINESERVER, "-k"], env=env, timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=env, timeout=60)  # gone, not only told to go
        if not os.path.isdir(self.prefix):
            return
        prefix = os.stat(self.prefix)
        for server in glob.glob(f"/tmp/wine-*/server-{prefix.st_dev:x}-{prefix.st_ino:x}"):
            folder = os.path.dirname(server)
            if os.stat(folder).st_uid == os.geteuid():
                shutil.rmtree(folder if os.listdir(folder) == [os.path.basename(server)] else server,
                              ignore_errors=True)


def without_tmpdir(env):
    """Wine's environment: Debian 13's Wine aborts at its start whenever TMPDIR
    is set (free(): invalid pointer), whatever it names."""
    env.pop("TMPDIR", None)
    return env


PANEL_HEIGHT = 40


def reserve_panel(display):
    """As a desktop's panel does: the bottom of the screen is left out of the
    work area (_NET_WORKAREA, which Wine reads for the monitor's work area),
    so that the tests tell the work area from the whole monitor."""
    from Xlib import Xatom, display as xdisplay
    x = xdisplay.Display(display.name)
    try:
        screen = x.screen()
        x.screen().root.change_property(x.intern_atom("_NET_WORKAREA"), Xatom.CARDINAL, 32,
                                        [0, 0, screen.width_in_pixels, screen.height_in_pixels - PANEL_HEIGHT])
        x.sync()
    finally:
        x.close()


def main():
    """Usage: wine.py PREFIX PROGRAM.exe...  runs each, fails if any fails;
    wine.py PREFIX --densities 96,120,144 PROGRAM.exe  runs it at each density
    set in the prefix, given that density as its argument."""
    prefix, programs = sys.argv[1], sys.argv[2:]
    runs = [([program], None) for program in programs]
    if programs[:1] == ["--densities"]:
        runs = [([programs[2], ppi], int(ppi)) for ppi in programs[1].split(",")]
    arches = {arch_of(command[0]) for command, _ in runs}
    if len(arches) != 1:
        sys.exit(f"one prefix runs programs of one architecture, not {sorted(arches)}")
    display = Xvfb()
    reserve_panel(display)
    failed = []
    try:
        wine = Wine(prefix, display, arches.pop())
        try:
            for command, ppi in runs:
                if ppi:
                    wine.set_pixels_per_inch(ppi)
                print(f"--- {' '.join(command)} under Wine, {how_it_runs(command[0])}", flush=True)
                result = wine.run(command, timeout=600)
                if result.returncode != 0:
                    failed.append(f"{' '.join(command)} (status {result.returncode})")
            if any(ppi for _, ppi in runs):
                wine.set_pixels_per_inch(96)  # as the other tests expect the prefix
        finally:
            wine.stop()
    finally:
        display.stop()
    if failed:
        sys.exit("failed under Wine: " + ", ".join(failed))


if __name__ == "__main__":
    main()
