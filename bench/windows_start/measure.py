"""The Windows half of bench/performance.py: ludoria.exe against the raw Win32
yardstick (raw_reference.exe, the same window with the same manifest), each
started under Wine with its server warm, timed from the launch to its window
being viewable on the X server, and its peak resident memory read from the
kernel before it is stopped. Rounds interleave the two, their order turning
every round, so that a slow spell of the machine falls on both."""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
from Xlib import X, display as xdisplay

from tests.e2e.expected_layout import WINDOW_CAPTION as CAPTION
from tests.e2e.xserver import Xvfb
from tests.windows.wine import WINESERVER, Wine, arch_of

DEADLINE = 60.0  # seconds for one start; a start that takes longer fails the run


def programs(build):
    return {"ludoria.exe": os.path.join(build, "app", "ludoria.exe"),
            "raw reference": os.path.join(build, "bench", "windows_start", "raw_reference.exe")}


def viewable(x):
    """Whether a top-level window captioned CAPTION is mapped and viewable."""
    for window in x.screen().root.query_tree().children:
        try:
            if window.get_wm_name() == CAPTION and window.get_attributes().map_state == X.IsViewable:
                return True
        except Exception:  # gone between the listing and the reading
            continue
    return False


def peak_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no peak memory for process {pid}")


def start_once(wine, x, exe):
    """(ms to a viewable window, peak KiB) of one start; the program is stopped after."""
    start = time.perf_counter()
    process = subprocess.Popen([wine.loader, exe], env=wine.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while not viewable(x):
            if time.perf_counter() - start > DEADLINE:
                raise RuntimeError(f"{exe}: no viewable window within {DEADLINE:.0f} s")
            if process.poll() is not None:
                raise RuntimeError(f"{exe} exited with {process.returncode} before its window showed")
            time.sleep(0.001)
        elapsed = (time.perf_counter() - start) * 1000
        peak = peak_kib(process.pid)
    finally:
        process.kill()
        process.wait(timeout=30)
    gone = time.perf_counter()
    while viewable(x):  # the next start must find no window of this one
        if time.perf_counter() - gone > DEADLINE:
            raise RuntimeError(f"{exe}: its window outlived it")
        time.sleep(0.005)
    return elapsed, peak


def measure(build, rounds, warmups=3):
    """{name: {"ms": [...], "kib": [...]}} for the build's two programs."""
    paths = programs(build)
    arch = arch_of(paths["ludoria.exe"])
    display = Xvfb()
    try:
        wine = Wine(os.path.join(build, "wineprefix"), display, arch)
        # A server that stays up between the starts: each is measured warm.
        subprocess.run([WINESERVER, "-p"], env=wine.env, timeout=60, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        x = xdisplay.Display(display.name)
        try:
            for _ in range(warmups):
                for path in paths.values():
                    start_once(wine, x, path)
            samples = {name: {"ms": [], "kib": []} for name in paths}
            for round_number in range(rounds):
                order = list(paths.items())
                for name, path in order if round_number % 2 == 0 else reversed(order):
                    ms, kib = start_once(wine, x, path)
                    samples[name]["ms"].append(ms)
                    samples[name]["kib"].append(kib)
        finally:
            x.close()
            wine.stop()
    finally:
        display.stop()
    return {"arch": arch, "rounds": rounds, "samples": samples}


def summary(result):
    """The medians, and Ludoria's over the yardstick's."""
    medians = {name: (statistics.median(s["ms"]), statistics.median(s["kib"]))
               for name, s in result["samples"].items()}
    ours, raw = medians["ludoria.exe"], medians["raw reference"]
    return medians, ours[0] / raw[0], ours[1] / raw[1]


def main():
    """Usage: measure.py BUILD_DIR [ROUNDS]: prints the medians and ratios."""
    build = os.path.abspath(sys.argv[1])
    result = measure(build, int(sys.argv[2]) if len(sys.argv) > 2 else 5)
    medians, time_ratio, memory_ratio = summary(result)
    for name, (ms, kib) in medians.items():
        print(f"{result['arch']} {name:14} median {ms:7.1f} ms  peak {kib:8.0f} KiB")
    print(f"ludoria.exe / raw reference: time {time_ratio:.3f}, memory {memory_ratio:.3f}")


if __name__ == "__main__":
    main()
