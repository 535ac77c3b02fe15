"""Ludoria's first frame against the bare Qt window's, as a Wayland
compositor sees it: each probe (bench/first_frame) is started as a client of
headless sway, then of headless mutter, and timed from its exec to the
commit of its window's first buffer, which the compositor's own Wayland
library logs as it dispatches the request (WAYLAND_DEBUG=server). The probes
run interleaved, as under X11 (bench/performance.py).

Run in a private session (tests/e2e/private_session.sh: sway refuses root);
prints the samples as JSON on its last line.
Usage: python3 -m bench.wayland_start.measure PROBE_FOLDER [--rounds N]"""

import argparse
import json
import os
import re
import shutil
import tempfile
import time

from bench.performance import PROGRAMS, first_frames, run_once
from tests.e2e.compositor import Sway
from tests.e2e.mutter_session import Mutter
from tests.e2e.waiting import wait_until

# libwayland's debug stamp: microseconds of the calendar clock, as an
# unsigned 32-bit count, printed in milliseconds. An object is written
# interface@id by libwayland 1.21 (Debian 12), interface#id by 1.23 (Debian 13).
STAMP_MODULUS = 2 ** 32
REQUEST = re.compile(r"^\[\s*(\d+\.\d+)\] (\w+)[@#](\d+)\.(\w+)\((.*)\)$")
COMPOSITORS = {"sway": (Sway, "sway.log"), "mutter": (Mutter, "mutter.log")}


def milestones(log):
    """Stamps (µs) in a compositor's debug log of one client: its first
    request ("connected"), the role of toplevel given to its window's
    surface ("toplevel"), and the first commit of that surface with a buffer
    attached ("buffer"); None while the log holds no such commit."""
    stamps, xdg_surfaces, toplevel_surfaces, attached = {}, {}, set(), set()
    for line in log.splitlines():
        match = REQUEST.match(line)
        if not match:
            continue  # an event sent, or the compositor's own output
        stamp, interface, object_id, request, arguments = match.groups()
        stamps.setdefault("connected", round(float(stamp) * 1000))
        if interface == "xdg_wm_base" and request == "get_xdg_surface":
            xdg, surface = re.findall(r"[@#](\d+)", arguments)
            xdg_surfaces[xdg] = surface
        elif interface == "xdg_surface" and request == "get_toplevel":
            toplevel_surfaces.add(xdg_surfaces[object_id])
            stamps.setdefault("toplevel", round(float(stamp) * 1000))
        elif interface == "wl_surface" and request == "attach":
            # libwayland writes a null buffer, which detaches, as nil.
            (attached.add if arguments.startswith(("wl_buffer@", "wl_buffer#")) else attached.discard)(object_id)
        elif interface == "wl_surface" and request == "commit" and object_id in toplevel_surfaces & attached:
            return dict(stamps, buffer=round(float(stamp) * 1000))
    return None


def elapsed_ms(start, stamp):
    """From start to stamp, both in µs of the calendar clock, stamp as
    libwayland keeps it (modulo 2^32)."""
    return ((stamp - start) % STAMP_MODULUS) / 1000


def read_from(path, offset):
    with open(path, "rb") as log:
        log.seek(offset)
        return log.read().decode(errors="replace")


def to_first_buffer(log_path):
    """One run's figures: from the exec to the first buffer as the
    compositor logged it (ms), to the client's first request and to its
    toplevel (connected_ms, toplevel_ms), to its exit (exit_ms), and its
    peak RSS (kb)."""
    def run(command, env):
        offset = os.path.getsize(log_path)
        start = time.time_ns() // 1000
        exit_ms, kb = run_once(command, env)
        # The client may end before the compositor has read its last
        # requests: the commit is waited for; its stamp is the compositor's.
        seen = wait_until(lambda: milestones(read_from(log_path, offset)),
                          f"the first buffer of {os.path.basename(command[0])} in the compositor's log")
        return {"ms": elapsed_ms(start, seen["buffer"]), "connected_ms": elapsed_ms(start, seen["connected"]),
                "toplevel_ms": elapsed_ms(start, seen["toplevel"]), "exit_ms": exit_ms, "kb": kb}
    return run


def measure(probes, rounds, warmup=3):
    """The probes' samples under each compositor, by its name."""
    results = {}
    for name, (Compositor, log_name) in COMPOSITORS.items():
        folder = tempfile.mkdtemp(prefix=f"{name}-")
        os.environ["WAYLAND_DEBUG"] = "server"  # the compositor's, not its clients'
        try:
            compositor = Compositor(folder)
        finally:
            del os.environ["WAYLAND_DEBUG"]
        try:
            env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DISPLAY", "WAYLAND_"))}
            env.update(compositor.environment(), QT_QPA_PLATFORM="wayland")
            results[name] = first_frames(probes, env, rounds, warmup, run=to_first_buffer(os.path.join(folder, log_name)))
        finally:
            compositor.stop()
            shutil.rmtree(folder)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probes", help="the build's bench/first_frame folder")
    parser.add_argument("--rounds", type=int, default=40)
    args = parser.parse_args()
    probes = {name: os.path.join(os.path.abspath(args.probes), f"{name}_probe") for name in PROGRAMS}
    print(json.dumps(measure(probes, args.rounds)))


if __name__ == "__main__":
    main()
