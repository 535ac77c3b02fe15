#!/usr/bin/env python3
"""Applies each one-line fault of scripts/mutants.json to the sources, one at
a time, runs the fastest suite that should catch it, restores the file, and
prints a caught/survived table. Run by hand before a large change lands; not
part of CI. Needs the builds that the suites name (bash scripts/test.sh makes
them all).

  /usr/bin/python3 scripts/mutate.py [--only SUITE] [--list FILE]

A survivor marked "equivalent" changes nothing observable, and says why.
Exits 1 when any other mutant survives."""

import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIN_BUILD = "build-win-x86_64"
WINE_SCRIPTS = "tests/windows"

# Each suite: what to rebuild, then what to run; all with deadlines.
SUITES = {
    "engine": [["cmake", "--build", "build", "--target", "engine_tests"],
               ["build/engine/engine_tests"]],
    "window": [["cmake", "--build", "build"],
               ["ctest", "--test-dir", "build", "-L", "window", "--timeout", "300"]],
    "e2e": [["cmake", "--build", "build"],
            ["ctest", "--test-dir", "build", "-R", "^e2e$", "--timeout", "600"]],
    "win-window": [["cmake", "--build", WIN_BUILD, "--target", "dice_form_test"],
                   ["/usr/bin/python3", f"{WINE_SCRIPTS}/wine.py", f"{WIN_BUILD}/wineprefix",
                    f"{WIN_BUILD}/tests/window/dice_form_test.exe"]],
    "win-density": [["cmake", "--build", WIN_BUILD, "--target", "density_test"],
                    ["/usr/bin/python3", f"{WINE_SCRIPTS}/wine.py", f"{WIN_BUILD}/wineprefix", "--densities",
                     "144", f"{WIN_BUILD}/tests/window/density_test.exe"]],
    "win-e2e": [["cmake", "--build", WIN_BUILD],
                ["/usr/bin/python3", f"{WINE_SCRIPTS}/test_windows_e2e.py", WIN_BUILD]],
}
DEADLINE = 1800


def caught(suite):
    """True when the suite fails (or cannot build) with the fault in place."""
    for command in SUITES[suite]:
        try:
            run = subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            return True  # a hang is a failure the suite reports too
        if run.returncode != 0:
            return True
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=sorted(SUITES), help="only the mutants of this suite")
    parser.add_argument("--list", default=os.path.join(ROOT, "scripts", "mutants.json"))
    args = parser.parse_args()
    with open(args.list, encoding="utf-8") as f:
        mutants = [m for m in json.load(f) if not args.only or m["suite"] == args.only]

    rows, survivors = [], 0
    for mutant in mutants:
        path = os.path.join(ROOT, mutant["file"])
        with open(path, encoding="utf-8") as f:
            original = f.read()
        if original.count(mutant["old"]) != 1:
            sys.exit(f"{mutant['file']}: the text to change is not there exactly once: {mutant['old']!r}")
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(mutant["old"], mutant["new"]))
            result = "caught" if caught(mutant["suite"]) else "survived"
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        if result == "survived":
            if mutant.get("equivalent"):
                result = "equivalent"
            else:
                survivors += 1
        rows.append((result, mutant["suite"], mutant["file"], mutant["why"]))
        print(f"{result:10} {mutant['suite']:10} {mutant['file']}: {mutant['why']}", flush=True)

    print(f"\n{len(rows)} mutants: {sum(r[0] == 'caught' for r in rows)} caught, "
          f"{sum(r[0] == 'equivalent' for r in rows)} equivalent, {survivors} survived")
    for mutant in mutants:
        if mutant.get("equivalent"):
            print(f"  equivalent: {mutant['why']}: {mutant['equivalent']}")
    # Rebuild from the restored sources so no build is left holding a fault.
    for suite in sorted({m["suite"] for m in mutants}):
        subprocess.run(SUITES[suite][0], cwd=ROOT, stdout=subprocess.DEVNULL, timeout=DEADLINE)
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()
