"""Measures Ludoria against the toolkit's own floor and writes
docs/performance.md with a plot of the distributions.

- First frame: whole-process wall time and peak RSS of bench/first_frame's
  ludoria_probe (Ludoria's real start-up) against bare_probe (a bare Qt window
  with the same kinds and number of controls and menus), run interleaved,
  under Xvfb and on the offscreen platform. Cross-checked with hyperfine and
  /usr/bin/time -v.
- The same probes under Wayland, headless sway and mutter, to the window's
  first buffer as the compositor sees it (bench/wayland_start).
- A roll of 999 dice of 999 sides from the click to the repainted Total.
- Endurance: 10,000 rolls through the real handlers, resident memory read as
  it goes.
- With --windows, the Windows half: each Windows build's ludoria.exe against
  a raw Win32 program with the same window and manifest, under Wine
  (bench/windows_start/measure.py).
- With --web, the page: its transfer size, and its start in headless Chromium
  against the same window written by hand (bench/web_start.py).

Usage: performance.py BUILD_DIR [--rounds N] [--quick] [--windows WINDOWS_BUILD...] [--web SITE]
--quick runs a few rounds to prove that everything works and writes nothing."""

import argparse
import datetime
import json
import os
import platform
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from bench import wayland_start, web_start
from bench.windows_start import measure as windows_start
from tests.e2e.xserver import Xvfb

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

PROGRAMS = ("ludoria", "bare")

# Every child process gets a deadline: a probe that hangs fails the run loudly.
PROBE_SECONDS = 30
TOOL_SECONDS = 600


def run_once(command, env, timeout=PROBE_SECONDS):
    """Wall time in ms and peak RSS in KiB of one whole process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    # A watchdog, not a polling loop, so the deadline costs the timing nothing.
    watchdog = threading.Timer(timeout, process.kill)
    watchdog.start()
    try:
        _, status, usage = os.wait4(process.pid, 0)
    finally:
        watchdog.cancel()
    process.returncode = status  # reaped here
    if status == signal.SIGKILL:
        raise RuntimeError(f"{command[0]} did not exit within {timeout} s")
    elapsed = (time.perf_counter() - start) * 1000
    if status != 0:
        raise RuntimeError(f"{command[0]} exited with status {status}")
    return elapsed, usage.ru_maxrss


def whole_process(command, env):
    ms, kb = run_once(command, env)
    return {"ms": ms, "kb": kb}


def first_frames(probes, env, rounds, warmup=3, run=whole_process):
    """Runs the probes interleaved, alternating which goes first; run gives
    one run's figures by their kinds."""
    samples = {name: {} for name in PROGRAMS}
    for _ in range(warmup):
        for name in PROGRAMS:
            run([probes[name]], env)
    for round_number in range(rounds):
        order = PROGRAMS if round_number % 2 == 0 else PROGRAMS[::-1]
        for name in order:
            for kind, value in run([probes[name]], env).items():
                samples[name].setdefault(kind, []).append(value)
    return samples


def hyperfine(probes, env, runs):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "3", "--runs", str(runs),
                        "--export-json", out.name, "-n", "ludoria", probes["ludoria"],
                        "-n", "bare", probes["bare"]],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TOOL_SECONDS)
        results = json.load(open(out.name))["results"]
    return {r["command"]: r["median"] * 1000 for r in results}


def time_verbose_rss(command, env):
    run = subprocess.run(["/usr/bin/time", "-v"] + command, env=env, capture_output=True,
                         text=True, check=True, timeout=PROBE_SECONDS)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))


def instructions(command, env):
    """Instructions executed, counted by callgrind: repeatable, unlike time."""
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run(["valgrind", "--tool=callgrind",
                              f"--callgrind-out-file={scratch}/out"] + command,
                             env=env, capture_output=True, text=True, check=True,
                             timeout=TOOL_SECONDS)
    return int(re.search(r"Collected : (\d+)", run.stderr).group(1))


def json_of(command, env):
    run = subprocess.run(command, env=env, capture_output=True, text=True, check=True,
                         timeout=TOOL_SECONDS)
    return json.loads(run.stdout.strip().splitlines()[-1])


def summary(values):
    return statistics.median(values), min(values)


def plot(results, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, axes = plt.subplots(1, 2, figsize=(1.4 * len(results) * len(PROGRAMS), 3.6))
    for axis, (kind, unit) in zip(axes, (("ms", "first frame, ms"), ("kb", "peak RSS, KiB"))):
        labels, data = [], []
        for platform_name, samples in results.items():
            for name in PROGRAMS:
                labels.append(f"{name}\n{platform_name}")
                data.append(samples[name][kind])
        axis.boxplot(data, labels=labels, showfliers=True)
        axis.set_title(unit)
        axis.grid(axis="y", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=100)


def windows_section(windows):
    """The Windows half: each build's ludoria.exe against the raw Win32 yardstick."""
    if not windows:
        return []
    lines = [
        "## Windows, under Wine: Ludoria against the same window in raw Win32",
        "",
        "`bench/windows_start/raw_reference.exe` is the same window written straight on the Win32 "
        "API: the same controls, fonts, menu, accelerator and manifest (common controls 6, per-"
        "monitor density awareness), with nothing of the class library. Each program is started "
        "under Wine with its server warm and timed from the launch to its window being viewable on "
        "the X server; its peak resident memory (`VmHWM`, Wine's own included) is read before it "
        f"is stopped. {windows[0]['rounds']} interleaved rounds after 3 warm-up starts of each; medians.",
        "",
        "| build | program | median ms | min ms | peak median KiB |",
        "|---|---|---|---|---|",
    ]
    ratios = []
    for result in windows:
        for name, samples in result["samples"].items():
            lines.append(f"| {result['arch']} | {name} | {statistics.median(samples['ms']):.1f} | "
                         f"{min(samples['ms']):.1f} | {statistics.median(samples['kib']):.0f} |")
        _, time_ratio, memory_ratio = windows_start.summary(result)
        ratios.append((result["arch"], time_ratio, memory_ratio))
    lines += ["", "| build | time ratio (goal at most 1.05) | memory ratio (goal at most 1.05) |",
              "|---|---|---|"]
    lines += [f"| {arch} | {t:.3f} | {m:.3f} |" for arch, t, m in ratios]
    lines += [
        "",
        "Accessibility costs nothing here until a reader asks: COM, the annotation service and the "
        "wrapped accessible objects are made on a screen reader's first request (`WM_GETOBJECT`), "
        "and oleacc, ole32 and oleaut32 are loaded then rather than imported, so the program maps "
        "the same system libraries as the yardstick (and advapi32, which the stack protector "
        "seeds from). The live-region event after each roll, which is cheap, is raised always.",
        "",
        "Memory is within the goal; time is not. On 2026-12-15, before the two fixes below, most "
        "runs of 25 to 41 rounds gave time ratios from 1.10 to 1.21; after them, 1.08 to 1.14. The "
        "yardstick itself took anywhere from 76 to 211 ms from one run to the next, and the memory "
        "ratio stayed between 1.010 and 1.025.",
        "",
        "Where the difference goes, measured once inside both programs (a scratch build writing "
        "QueryPerformanceCounter stamps to a file once its window is about to show; 41 rounds, "
        "medians, 32-bit): from its entry to showing its window, Ludoria took 58.5 ms and the "
        "yardstick 39.3. Both pay about 26 ms for their first top-level window and 12.5 ms for "
        "their nine controls. Ludoria's 19 ms more are its design: the icon, 3.5 ms (Wine derives "
        "the small one from it when the class is registered); the form as a second top-level "
        "window after the application's window, which carries the task-bar button, 4.4 ms; the "
        "check box's caption measured to size it, which is the font's first use, 3.3 ms; the "
        "window order that Tab and screen readers follow, with the menu's items, 3.3 ms; the menu "
        "bar, set once its items are made, 1.9 ms; the controls' records, 0.7 ms. Two costs found this way are gone: each "
        "control's record was a window property, which Wine reads from its server at every "
        "message, and each control was placed twice and redrawn while hidden; together about "
        "4 ms. The rest of the difference (about 9 ms of 28 in that run) lies before the "
        "program's entry and after it shows its window.",
        "",
    ]
    return lines


def report(results, cross, repaint, endurance, rounds, path, windows=(), web=None, wayland=None):
    lines = [
        "# Performance",
        "",
        f"Written by `bench/performance.py` on {datetime.date.today()}, on this project's "
        f"machine ({os.cpu_count()} cores, {platform.machine()}), from a RelWithDebInfo build. "
        f"{rounds} interleaved rounds after 3 warm-up runs of each; medians and minimums.",
        "",
        "## First frame: Ludoria against a bare Qt window",
        "",
        "`ludoria_probe` starts Ludoria through the program's own start-up code and exits once its "
        "window has painted its first frame; `bare_probe` is a bare Qt 6 Widgets window of the same "
        "size with the same kinds and number of controls and menus, exiting the same way. Whole-"
        "process wall time and peak resident memory (`ru_maxrss`).",
        "",
        "| platform | program | median ms | min ms | peak RSS median KiB | min KiB |",
        "|---|---|---|---|---|---|",
    ]
    ratios = []
    for platform_name, samples in results.items():
        for name in PROGRAMS:
            ms_median, ms_min = summary(samples[name]["ms"])
            kb_median, kb_min = summary(samples[name]["kb"])
            lines.append(f"| {platform_name} | {name} | {ms_median:.1f} | {ms_min:.1f} | "
                         f"{kb_median:.0f} | {kb_min:.0f} |")
        time_ratio = statistics.median(samples["ludoria"]["ms"]) / statistics.median(samples["bare"]["ms"])
        rss_ratio = statistics.median(samples["ludoria"]["kb"]) / statistics.median(samples["bare"]["kb"])
        ratios.append((platform_name, time_ratio, rss_ratio))
    lines += ["", "| platform | time ratio (goal at most 1.10) | peak RSS ratio (goal at most 1.10) |",
              "|---|---|---|"]
    for platform_name, time_ratio, rss_ratio in ratios:
        lines.append(f"| {platform_name} | {time_ratio:.3f} | {rss_ratio:.3f} |")
    lines += [
        "",
        "![Distributions of first-frame time and peak RSS](performance.png)",
        "",
        "Cross-checks under Xvfb: `hyperfine -N` (the two run one after the other, not "
        f"interleaved) gave medians of {cross['hyperfine']['ludoria']:.1f} ms for Ludoria and "
        f"{cross['hyperfine']['bare']:.1f} ms for the bare window; `/usr/bin/time -v` reported a "
        f"maximum resident set of {cross['time']['ludoria']} KiB and {cross['time']['bare']} KiB. "
        "Run in blocks, one program after the other, the times drift with the machine; the "
        "interleaved medians above are the ones to compare.",
        "",
        "Instructions executed up to the first frame under Xvfb, counted by callgrind "
        f"(repeatable whatever the machine is doing): {cross['instructions']['ludoria']:,} for "
        f"Ludoria, {cross['instructions']['bare']:,} for the bare window "
        f"({cross['instructions']['ludoria'] / cross['instructions']['bare']:.3f}).",
        "",
        "## Where the time went",
        "",
        "Measured with callgrind against the bare window on 2026-12-15, then removed:",
        "",
        "- The window icon. Under X11, Qt decodes every size of the window icon into the window's "
        "icon property before the first frame. With sizes up to 256 pixels this cost about 8.5 "
        "million instructions, the largest single difference. The window icon now holds the "
        "sizes a title bar or task switcher draws (16 to 64); launchers take the large sizes "
        "from the installed icon theme.",
        "- The font. Asking Qt for \"MS Sans Serif\", missing here, with fallbacks made "
        "fontconfig resolve each missing family as an alias at every font use (about 1 million "
        "instructions); even asking once whether the family exists resolved it (about 2.5 "
        "million). The family is now picked once from the list of installed families: the "
        "design's font where installed, else Liberation Sans.",
        "- Image plugins: none is loaded; the icons are PNGs, which Qt reads without a plugin.",
        "- Work before the window is shown: the layout is built and the generator seeded; "
        "nothing else runs before the first frame.",
        "",
        "What remains is the design itself: a second font size (the 18-point \"Total\"), the "
        "Liberation Sans face beside the default one, and the small icons.",
        "",
    ]
    lines += wayland_start.section(wayland, rounds) if wayland else []
    lines += [
        "## A roll of 999 dice of 999 sides, click to repainted Total",
        "",
        "`roll_repaint_probe`: a real click on Roll, until the Total has been painted and the frame "
        "flushed (goal: under one 16 ms frame).",
        "",
        "| platform | rolls | median µs | slowest µs |",
        "|---|---|---|---|",
    ]
    for platform_name, figures in repaint.items():
        lines.append(f"| {platform_name} | {figures['rolls']} | {figures['median_us']} | "
                     f"{figures['max_us']} |")
    lines += [
        "",
        "## Endurance",
        "",
        f"`endurance`: {endurance['rolls']} rolls through the real handlers on the offscreen "
        f"platform, alternating the Roll button and Options > Roll, with {endurance['refusals']} "
        "refusals (each box shown and dismissed), ReSeed by Ctrl+R, and the bonus check box shown "
        "and hidden.",
        "",
        "| rolls | " + " | ".join(f"{rolls:,}" for rolls, _ in endurance["rss_kb"]) + " |",
        "|---|" + "---|" * len(endurance["rss_kb"]),
        "| resident KiB | " + " | ".join(str(kb) for _, kb in endurance["rss_kb"]) + " |",
        "",
        f"From the 100th roll to the last, resident memory moved by "
        f"{endurance['rss_kb'][-1][1] - endurance['rss_kb'][0][1]:+d} KiB: whole pages, while "
        "a leak of even the smallest allocation (32 bytes) on every roll would add "
        f"{(endurance['rolls'] - 100) * 32 // 1024} KiB.",
        "",
        "Where the pages come from, measured on 2026-12-15 by leaving parts of the mix out: rolls "
        "alone (button and menu) grow by nothing; the refusal boxes, built and destroyed each time, "
        "account for about 20 KiB, and the check box and Ctrl+R events for the rest. The growth "
        "levels off: a run of 100,000 rolls grew by 52 KiB in all, 12 KiB of it over the last "
        "90,000 rolls. That is the toolkit's caches and the allocator settling, not a leak; "
        "memcheck over the window tests finds no definite leak in our code.",
        "",
    ]
    lines += windows_section(list(windows))
    if web:
        lines += [""] + web_start.section(web)
    with open(path, "w") as out:
        out.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--windows", nargs="*", default=[], metavar="WINDOWS_BUILD",
                        help="also Windows builds (with their tests), each measured under Wine")
    parser.add_argument("--web", metavar="SITE", help="also the page (a web build's folder), in headless Chromium")
    args = parser.parse_args()
    rounds = min(args.rounds, 3) if args.quick else args.rounds
    bench = os.path.join(os.path.abspath(args.build), "bench")
    probes = {"ludoria": os.path.join(bench, "first_frame", "ludoria_probe"),
              "bare": os.path.join(bench, "first_frame", "bare_probe")}
    # A home of the run's own: with no session bus, the D-Bus library starts
    # one for an X display and records it under the home folder. A runtime
    # folder too: with none, Qt makes one in /tmp and leaves it.
    home = tempfile.TemporaryDirectory()
    runtime = os.path.join(home.name, "runtime")
    os.mkdir(runtime, 0o700)
    base = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DISPLAY"))}
    base.update(HOME=home.name, XDG_CONFIG_HOME=os.path.join(home.name, ".config"),
                XDG_CACHE_HOME=os.path.join(home.name, ".cache"), XDG_DATA_HOME=os.path.join(home.name, ".local"),
                XDG_RUNTIME_DIR=runtime)

    display = Xvfb()
    try:
        platforms = {
            "Xvfb": dict(base, DISPLAY=display.name, QT_QPA_PLATFORM="xcb"),
            "offscreen": dict(base, QT_QPA_PLATFORM="offscreen"),
        }
        results = {name: first_frames(probes, env, rounds) for name, env in platforms.items()}
        cross = {
            "hyperfine": hyperfine(probes, platforms["Xvfb"], max(rounds, 3)),
            "time": {name: time_verbose_rss([probes[name]], platforms["Xvfb"]) for name in PROGRAMS},
            "instructions": {} if args.quick else {
                name: instructions([probes[name]], platforms["Xvfb"]) for name in PROGRAMS},
        }
        repaint = {name: json_of([os.path.join(bench, "first_frame", "roll_repaint_probe")], env)
                   for name, env in platforms.items()}
    finally:
        display.stop()
    wayland = wayland_start.measure(os.path.join(bench, "first_frame"), rounds)
    endurance = json_of([os.path.join(bench, "endurance", "endurance"),
                         "300" if args.quick else "10000"], platforms["offscreen"])
    home.cleanup()
    windows = [windows_start.measure(os.path.abspath(build), 3 if args.quick else 41) for build in args.windows]
    web = web_start.measure(os.path.abspath(args.web), 3 if args.quick else 41,
                            phone_rounds=1 if args.quick else 15) if args.web else None

    for platform_name, samples in results.items():
        for name in PROGRAMS:
            print(f"{platform_name:9} {name:8} median {statistics.median(samples[name]['ms']):7.1f} ms"
                  f"  peak RSS median {statistics.median(samples[name]['kb']):8.0f} KiB")
    for name, (time_ratio, rss_ratio) in wayland_start.ratios(wayland).items():
        print(f"{name:9} ludoria/bare to the first buffer: time {time_ratio:.3f}, peak RSS {rss_ratio:.3f}")
    print("hyperfine:", cross["hyperfine"], " /usr/bin/time -v:", cross["time"])
    print("roll repaint:", repaint)
    print("endurance:", endurance)
    for result in windows:
        medians, time_ratio, memory_ratio = windows_start.summary(result)
        print(f"Windows {result['arch']}:", {name: f"{ms:.1f} ms, {kib:.0f} KiB" for name, (ms, kib) in medians.items()},
              f"time {time_ratio:.3f}, memory {memory_ratio:.3f}")
    if web:
        print("\n".join(web_start.section(web)))
    if not args.quick:
        report(results, cross, repaint, endurance, rounds, os.path.join(ROOT, "docs", "performance.md"), windows, web,
               wayland)
        # Under sway and mutter, the time to the first buffer (bench/wayland_start).
        plot(dict(results, **wayland), os.path.join(ROOT, "docs", "performance.png"))
        print("wrote docs/performance.md and docs/performance.png")


if __name__ == "__main__":
    main()
