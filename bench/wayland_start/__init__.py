"""Start-up under Wayland, from the exec to the first buffer the compositor
is given for the window, under sway and under mutter (measure.py, run in a
private session of its own); the section of docs/performance.md it gives."""

import datetime
import json
import os
import statistics
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SECONDS = 600


def measure(probe_folder, rounds):
    """Both compositors' samples: {compositor: {program: {kind: [values]}}}."""
    run = subprocess.run(["bash", os.path.join(ROOT, "tests", "e2e", "private_session.sh"),
                          "bench.wayland_start.measure", os.path.abspath(probe_folder), "--rounds", str(rounds)],
                         capture_output=True, text=True, timeout=SECONDS)
    if run.returncode != 0:
        raise RuntimeError(f"the Wayland start-up benchmark failed ({run.returncode}): {run.stderr[-3000:]}")
    return json.loads(run.stdout.strip().splitlines()[-1])


def ratios(results):
    """{compositor: (time ratio, peak RSS ratio)}, of the medians."""
    def ratio(samples, kind):
        return statistics.median(samples["ludoria"][kind]) / statistics.median(samples["bare"][kind])
    return {name: (ratio(samples, "ms"), ratio(samples, "kb")) for name, samples in results.items()}


def section(results, rounds):
    lines = [
        "## First frame under Wayland, as the compositor sees it",
        "",
        "The same two probes as native Wayland clients (`QT_QPA_PLATFORM=wayland`) of headless sway "
        "(`WLR_BACKENDS=headless`, pixman renderer) and of headless mutter (`--headless --wayland "
        "--virtual-monitor 1024x768`), each compositor started once as the Wayland suites start it "
        "(`tests/e2e/compositor.py`, an unprivileged user in a D-Bus session of its own). Timed "
        "from the exec to the compositor's dispatch of the `wl_surface.commit` that gives the "
        "window's surface (the one given the `xdg_toplevel` role) its first attached buffer, the "
        "commit on which a compositor maps a toplevel. The stamp is the compositor's own: its "
        "Wayland library logs each request as it dispatches it (`WAYLAND_DEBUG=server`, the "
        "calendar clock in microseconds), and the exec is stamped on the same clock. "
        f"Measured on {datetime.date.today()}, {rounds} interleaved rounds after 3 warm-up runs of each, per compositor; medians, "
        "quartiles and minimums. Beside them, the medians (ms from the exec) of three other "
        "moments: the client's first request (\"connected\": the process started, Qt loaded and its "
        "platform plugin connecting), the window's surface made a toplevel (\"toplevel\": the "
        "window about to be shown), and the process's end (\"exit\": the probe ends once its first "
        "frame is flushed); peak RSS is the process's `ru_maxrss`.",
        "",
        "| compositor | program | median ms | quartiles ms | min ms | connected | toplevel | exit | peak RSS median KiB |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for name, samples in results.items():
        for program, figures in samples.items():
            low, _, high = statistics.quantiles(figures["ms"], n=4)
            milestones = " | ".join(f"{statistics.median(figures[kind]):.1f}"
                                    for kind in ("connected_ms", "toplevel_ms", "exit_ms"))
            lines.append(f"| {name} | {program} | {statistics.median(figures['ms']):.1f} | {low:.1f} to {high:.1f} | "
                         f"{min(figures['ms']):.1f} | {milestones} | {statistics.median(figures['kb']):.0f} |")
    lines += ["", "| compositor | time ratio (goal at most 1.10) | peak RSS ratio |", "|---|---|---|"]
    lines += [f"| {name} | {time_ratio:.3f} | {rss_ratio:.3f} |" for name, (time_ratio, rss_ratio) in ratios(results).items()]
    lines += [
        "",
        "Cross-checks, on 2027-01-03: sway's own IPC event for a window it maps (`window`, change "
        "`new`) reached a subscriber a median 0.65 ms after that commit's stamp (0.57 to 1.49 ms "
        "over 20 starts of the bare window); the debug log itself lengthens the whole process by "
        "about 2 ms (under sway, 40 rounds: medians of 49.5 ms without it, 51.3 with it, the same "
        "for both programs). Four runs in one afternoon, of 80 to 150 rounds, gave time ratios "
        "from 1.00 to 1.06 under sway and from 1.03 to 1.06 under mutter, and peak RSS ratios "
        "from 1.007 to 1.010.",
        "",
        "Where the time goes, measured on 2027-01-03 under sway (40 rounds, medians). Both "
        "programs send their first request 9 ms after the exec and make their window a toplevel "
        "10 to 11 ms later. Ludoria's difference, 1 to 2 ms in all, is about 1 ms before the "
        "toplevel, where its form is built, and the rest in its first paint (what remains of the "
        "design under X11, above). From the toplevel to the first buffer "
        "both take 21 ms: for its first window, Qt's Wayland plugin starts its EGL client buffer "
        "integration (`wayland-egl`), which here loads Mesa's software rasteriser and LLVM 15, "
        "though the widgets are then painted into shared memory all the same. Started with "
        "`QT_WAYLAND_CLIENT_BUFFER_INTEGRATION` naming no integration, the same probes reached "
        "their first buffer in 18.7 ms (Ludoria) and 17.7 ms (bare), 1 ms after the toplevel, "
        "with 30 MB of peak RSS rather than 82, and from the first buffer to the process's end "
        "took 3 ms rather than 8. That cost is the toolkit's, the bare "
        "window's as much as Ludoria's, and it is left: which integration Qt loads is the "
        "platform's choice (a GPU's driver would be loaded there), and naming none makes Qt warn "
        "at every start.",
        "",
    ]
    return lines
