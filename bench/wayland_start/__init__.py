"""Start-up under Wayland, from the exec to the first buffer the compositor
is given for the window, under sway and under mutter (measure.py, run in a
private session of its own); the section of docs/performance.md it gives."""

import os
import statistics
import subprocess
import json

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PROGRAMS = ("ludoria", "bare")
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
        "window's surface (the one given the `xdg_toplevel` role) its first attached buffer: "
        "sway maps the window on that commit, mutter shows it. The stamp is the compositor's own: "
        "its Wayland library logs each request as it dispatches it (`WAYLAND_DEBUG=server`, "
        "the calendar clock in microseconds), and the exec is stamped on the same clock. "
        f"{rounds} interleaved rounds after 3 warm-up runs of each, per compositor; medians, "
        "quartiles and minimums. \"To exit\" is the whole process (the probe ends once its first "
        "frame is flushed), peak RSS its `ru_maxrss`.",
        "",
        "| compositor | program | median ms | quartiles ms | min ms | to exit, median ms | peak RSS median KiB |",
        "|---|---|---|---|---|---|---|",
    ]
    for name, samples in results.items():
        for program in PROGRAMS:
            figures = samples[program]
            low, _, high = statistics.quantiles(figures["ms"], n=4)
            lines.append(f"| {name} | {program} | {statistics.median(figures['ms']):.1f} | {low:.1f} to {high:.1f} | "
                         f"{min(figures['ms']):.1f} | {statistics.median(figures['exit_ms']):.1f} | "
                         f"{statistics.median(figures['kb']):.0f} |")
    lines += ["", "| compositor | time ratio (goal at most 1.10) | peak RSS ratio |", "|---|---|---|"]
    lines += [f"| {name} | {time_ratio:.3f} | {rss_ratio:.3f} |" for name, (time_ratio, rss_ratio) in ratios(results).items()]
    return lines + [""]
