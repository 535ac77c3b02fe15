#!/usr/bin/env python3
"""Applies each one-line fault of tests/mutants.json to the sources, one at
a time, rebuilds, runs the fastest suite that should catch it, restores the
file, and prints a table. Run by hand before a large change lands; not part
of CI. Each suite is a preset's build and a selection of its CTest entries,
by label or name; it needs that build made (bash scripts/test.sh makes them
all, or cmake --workflow --preset PRESET).

  /usr/bin/python3 tests/mutate.py [--only SUITE] [--list FILE]

A mutant is caught only when its suite built with it and then failed. One
that does not build is reported apart ("does not build: fix the entry"):
no test ever saw it. A survivor marked "equivalent" changes nothing
observable, and says why. Exits 1 when any mutant survives or does not build."""

import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The Windows build whose CTest runs the Windows suites (tests/windows/CMakeLists.txt):
# the 32-bit one wherever this host can run it, natively or emulated.
WIN = "windows-" + subprocess.run(["bash", os.path.join(ROOT, "tests", "windows", "tested-build.sh")], check=True,
                                  capture_output=True, text=True, timeout=120).stdout.strip().split("-")[-1]

# Each suite: a preset of CMakePresets.json, the target to rebuild (None: all;
# "": nothing), and which of that build's CTest entries to run.
SUITES = {
    "engine": ("linux", "engine_tests", ["-L", "^unit$"]),
    "window": ("linux", None, ["-L", "^window$"]),
    "e2e": ("linux", None, ["-L", "^e2e$"]),
    "e2e-wayland": ("linux", None, ["-L", "^wayland$"]),
    "packaging": ("linux", None, ["-L", "^packaging$"]),
    "scripts": ("linux", "", ["-L", "^scripts$"]),
    "checks": ("linux", "", ["-L", "^checks$"]),
    "fairness": ("linux", "fairness", ["-R", "^fairness_walk$"]),
    "win-window": (WIN, "dice_form_test", ["-R", "^windows_window$"]),
    "win-density": (WIN, "density_test", ["-L", "^density$"]),
    "win-e2e": (WIN, None, ["-R", "^windows_e2e$"]),
    "win-msi": ("windows-i686", None, ["-L", "^msi$"]),
    "win-hardening": ("windows-i686", "ludoria", ["-R", "^windows_hardening$"]),
    "i386-probe": ("windows-i686", "", ["-R", "^i386_probe$"]),
    "web-window": ("web", "dice_form_test", ["-R", "^dice_form_test$"]),
    # The page's suites: web-e2e every one of them (label e2e, what the one
    # entry ran before each suite had its own), the others one entry each.
    "web-e2e": ("web", None, ["-L", "^e2e$"]),
    "web-chromium": ("web", None, ["-R", "^web_e2e$"]),
    "web-touch": ("web", None, ["-R", "^web_touch$"]),
    "web-webkit": ("web", None, ["-R", "^web_webkit$"]),
    "web-firefox": ("web", None, ["-R", "^web_firefox$"]),
    "web-readers": ("web", None, ["-R", "^web_readers$"]),
    "web-one-file": ("web", None, ["-L", "^one_file$"]),
    "web-zip": ("web", None, ["-L", "^zip$"]),
}
DEADLINE = 1800
# Emscripten's tools need Debian's acorn, which a Node from elsewhere does not find by itself.
os.environ["NODE_PATH"] = "/usr/share/nodejs" + (":" + os.environ["NODE_PATH"] if os.environ.get("NODE_PATH") else "")


def selected(suite):
    """How many CTest entries the suite selects: none would make every
    mutant look caught, since CTest fails a run that runs no test."""
    preset, _, selection = SUITES[suite]
    listed = subprocess.run(["ctest", "--preset", preset, "-N"] + selection, cwd=ROOT, capture_output=True,
                            text=True, timeout=120).stdout
    return sum(line.strip().startswith("Test") and "#" in line for line in listed.splitlines())


def verdict(suite):
    """"caught" when the suite builds with the fault in place and then fails,
    "survived" when it passes, "does not build" when no test could run."""
    preset, target, selection = SUITES[suite]
    build = ["cmake", "--build", "--preset", preset] + (["--target", target] if target else [])
    tests = [["ctest", "--preset", preset] + selection]
    if target != "":
        try:
            built = subprocess.run(build, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   timeout=DEADLINE).returncode == 0
        except subprocess.TimeoutExpired:
            built = False
        if not built:
            return "does not build"
    for command in tests:
        try:
            run = subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            return "caught"  # a hang is a failure the suite reports too
        if run.returncode != 0:
            return "caught"
    return "survived"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=sorted(SUITES), help="only the mutants of this suite")
    parser.add_argument("--list", default=os.path.join(ROOT, "tests", "mutants.json"))
    args = parser.parse_args()
    with open(args.list, encoding="utf-8") as f:
        mutants = [m for m in json.load(f) if not args.only or m["suite"] == args.only]
    empty = sorted(suite for suite in {m["suite"] for m in mutants} if not selected(suite))
    if empty:
        sys.exit(f"these suites select no CTest entry in their build (configure it first): {', '.join(empty)}")

    rows, survivors, unbuilt = [], 0, 0
    for mutant in mutants:
        path = os.path.join(ROOT, mutant["file"])
        with open(path, encoding="utf-8") as f:
            original = f.read()
        if original.count(mutant["old"]) != 1:
            sys.exit(f"{mutant['file']}: the text to change is not there exactly once: {mutant['old']!r}")
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(mutant["old"], mutant["new"]))
            result = verdict(mutant["suite"])
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        if result == "survived":
            if mutant.get("equivalent"):
                result = "equivalent"
            else:
                survivors += 1
        elif result == "does not build":
            unbuilt += 1
            result = "does not build: fix the entry"
        rows.append((result, mutant["suite"], mutant["file"], mutant["why"]))
        print(f"{result:10} {mutant['suite']:10} {mutant['file']}: {mutant['why']}", flush=True)

    print(f"\n{len(rows)} mutants: {sum(r[0] == 'caught' for r in rows)} caught, "
          f"{sum(r[0] == 'equivalent' for r in rows)} equivalent, {survivors} survived, "
          f"{unbuilt} did not build")
    for mutant in mutants:
        if mutant.get("equivalent"):
            print(f"  equivalent: {mutant['why']}: {mutant['equivalent']}")
    # Rebuild from the restored sources so no build is left holding a fault.
    for preset in sorted({SUITES[m["suite"]][0] for m in mutants}):
        subprocess.run(["cmake", "--build", "--preset", preset], cwd=ROOT, stdout=subprocess.DEVNULL, timeout=DEADLINE)
    sys.exit(1 if survivors or unbuilt else 0)


if __name__ == "__main__":
    main()
