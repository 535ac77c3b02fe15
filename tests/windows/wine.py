"""Runs Windows programs under 64-bit Wine in a private prefix, on an X
server of their own, each with a deadline."""

import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Xvfb  # noqa: E402

# The 64-bit loader directly: Debian's wine wrapper execs the 32-bit one,
# which cannot start where the kernel runs no 32-bit code (as here).
WINE64 = "/usr/lib/wine/wine64"
# Wine's own fonts, MS Sans Serif among them (Debian package fonts-wine). Wine
# reads fonts from the prefix's C:\windows\Fonts and fontconfig's folders,
# and neither holds these, so without them "MS Sans Serif" falls back to
# Liberation Sans.
WINE_FONTS = "/usr/share/wine/fonts"


class Wine:
    def __init__(self, prefix, display):
        self.env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        # Whatever an earlier run left in this prefix goes first: its windows
        # would answer the probe.
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            # Once per prefix, about 10 s; no Mono or Gecko dialogs.
            subprocess.run([WINE64, "wineboot", "-i"], env=self.env, check=True, timeout=300,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
        wine_fonts = glob.glob(os.path.join(WINE_FONTS, "*"))
        if not wine_fonts:
            raise RuntimeError(f"Wine's fonts are missing from {WINE_FONTS} (package fonts-wine)")
        for font in wine_fonts:
            if not os.path.exists(os.path.join(fonts, os.path.basename(font))):
                shutil.copy(font, fonts)
        # Started once here, so that no test waits on Wine's own start-up.
        subprocess.run([WINE64, "cmd", "/c", "exit"], env=self.env, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def set_pixels_per_inch(self, ppi):
        """The display density, which Wine reads when its server starts: the
        server is restarted, and so is every program running under it."""
        subprocess.run([WINE64, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", str(ppi), "/f"], env=self.env, timeout=120, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=self.env, timeout=120)
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINE64, "cmd", "/c", "exit"], env=self.env, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run(self, command, timeout=300, **kwargs):
        return subprocess.run([WINE64] + command, env=self.env, timeout=timeout, **kwargs)

    def start(self, command, **kwargs):
        return subprocess.Popen([WINE64] + command, env=self.env, **kwargs)

    def stop(self):
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env, timeout=60)


def main():
    """Usage: wine.py PREFIX PROGRAM.exe...  runs each, fails if any fails;
    wine.py PREFIX --densities 96,120,144 PROGRAM.exe  runs it at each density
    set in the prefix, given that density as its argument."""
    prefix, programs = sys.argv[1], sys.argv[2:]
    runs = [([program], None) for program in programs]
    if programs[:1] == ["--densities"]:
        runs = [([programs[2], ppi], int(ppi)) for ppi in programs[1].split(",")]
    display = Xvfb()
    failed = []
    try:
        wine = Wine(prefix, display)
        try:
            for command, ppi in runs:
                if ppi:
                    wine.set_pixels_per_inch(ppi)
                print(f"--- {' '.join(command)} under Wine", flush=True)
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
