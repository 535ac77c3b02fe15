#!/usr/bin/env python3
"""Applies each one-line fault of tests/mutants.json to the sources, one at
a time, rebuilds, runs the fastest suite that should catch it, restores the
file, and prints a table. Run by hand before a large change lands; not part
of CI. Needs the builds that the suites name (bash scripts/test.sh makes them
all; the Windows suites use the build that tests/windows/run.sh tests).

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
# The Windows build that the tests run: the 32-bit one wherever this host can
# run it, natively or emulated (tests/windows/i386/how.sh); under emulation,
# inside the emulation's namespace, with the native x86-64 probe reading it.
HOW = subprocess.run(["bash", os.path.join(ROOT, "tests", "windows", "i386", "how.sh")], check=True,
                     capture_output=True, text=True, timeout=120).stdout.strip()
WIN_BUILD = subprocess.run(["bash", os.path.join(ROOT, "tests", "windows", "tested-build.sh")], check=True,
                           capture_output=True, text=True, timeout=120).stdout.strip()
IN_32 = ["bash", "tests/windows/i386/run-emulated.sh"] if HOW == "emulated" else []
WIN_E2E = (["build-win-x86_64", "--exe", f"{WIN_BUILD}/app/ludoria.exe"] if HOW == "emulated" else [WIN_BUILD])

# Each suite: what to rebuild, then what to run; all with deadlines.
SUITES = {
    "engine": [["cmake", "--build", "build", "--target", "engine_tests"],
               ["build/engine/engine_tests"]],
    "window": [["cmake", "--build", "build"],
               ["ctest", "--test-dir", "build", "-L", "window", "--timeout", "300"]],
    "e2e": [["cmake", "--build", "build"],
            ["ctest", "--test-dir", "build", "-R", "^e2e$", "--timeout", "600"]],
    "win-window": [["cmake", "--build", WIN_BUILD, "--target", "dice_form_test"],
                   IN_32 + ["/usr/bin/python3", "-m", "tests.windows.wine", f"{WIN_BUILD}/wineprefix",
                            f"{WIN_BUILD}/tests/in_process/dice_form_test.exe"]],
    "win-density": [["cmake", "--build", WIN_BUILD, "--target", "density_test"],
                    IN_32 + ["/usr/bin/python3", "-m", "tests.windows.wine", f"{WIN_BUILD}/wineprefix", "--densities",
                             "96,120,144,192", f"{WIN_BUILD}/tests/in_process/density_test.exe"]],
    "win-e2e": [["cmake", "--build", WIN_BUILD],
                IN_32 + ["/usr/bin/python3", "-m", "tests.windows.test_windows_e2e"] + WIN_E2E],
    "win-msi": [["cmake", "--build", "build-win-i686", "--target", "msi"],
                ["/usr/bin/python3", "-m", "tests.windows.test_msi", "build-win-i686", "PackageCodes"]],
    "win-hardening": [["cmake", "--build", "build-win-i686", "--target", "ludoria"],
                      ["/usr/bin/python3", "tests/packaging/check_windows_hardening.py", "i686-w64-mingw32-objdump",
                       "build-win-i686/app/ludoria.exe"]],
    "i386-probe": [["true"], ["bash", "tests/windows/i386/check-probe.sh"]],
    "packaging": [["cmake", "--build", "build"],
                  ["ctest", "--test-dir", "build", "-L", "packaging", "--timeout", "600"]],
    "web-window": [["cmake", "--build", "build-wasm", "--target", "dice_form_test"],
                   ["ctest", "--test-dir", "build-wasm", "-R", "^dice_form_test$", "--timeout", "300"]],
    # The page's suites, by their CTest entries (tests/web/CMakeLists.txt):
    # web-e2e every one of them (label e2e; what the one web_e2e entry ran
    # before each suite had its own), the others one entry each, web-chromium
    # the headless suite alone. Their deadlines are the entries' own.
    "web-e2e": [["cmake", "--build", "build-wasm"],
                ["ctest", "--test-dir", "build-wasm", "-L", "^e2e$", "--no-tests=error"]],
    "web-chromium": [["cmake", "--build", "build-wasm"],
                     ["ctest", "--test-dir", "build-wasm", "-R", "^web_e2e$", "--no-tests=error"]],
    "web-touch": [["cmake", "--build", "build-wasm"],
                  ["ctest", "--test-dir", "build-wasm", "-R", "^web_touch$", "--no-tests=error"]],
    "web-webkit": [["cmake", "--build", "build-wasm"],
                   ["ctest", "--test-dir", "build-wasm", "-R", "^web_webkit$", "--no-tests=error"]],
    "web-firefox": [["cmake", "--build", "build-wasm"],
                    ["ctest", "--test-dir", "build-wasm", "-R", "^web_firefox$", "--no-tests=error"]],
    "web-readers": [["cmake", "--build", "build-wasm"],
                    ["ctest", "--test-dir", "build-wasm", "-R", "^web_readers$", "--no-tests=error"]],
    "web-zip": [["cmake", "--build", "build-wasm"],
                ["bash", "-c", "cd build-wasm && rm -f Ludoria-*-web.zip && cpack -G ZIP"],
                ["bash", "-c", "/usr/bin/python3 tests/packaging/check_web_zip.py build-wasm/Ludoria-*-web.zip build-wasm/web"]],
    "fairness": [["cmake", "--build", "build", "--target", "fairness"],
                 ["ctest", "--test-dir", "build", "-R", "^fairness_walk$", "--timeout", "600"]],
}
DEADLINE = 1800
# Emscripten's tools need Debian's acorn, which a Node from elsewhere does not find by itself.
os.environ["NODE_PATH"] = "/usr/share/nodejs" + (":" + os.environ["NODE_PATH"] if os.environ.get("NODE_PATH") else "")


def verdict(suite):
    """"caught" when the suite builds with the fault in place and then fails,
    "survived" when it passes, "does not build" when no test could run."""
    build, *tests = SUITES[suite]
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
    for suite in sorted({m["suite"] for m in mutants}):
        subprocess.run(SUITES[suite][0], cwd=ROOT, stdout=subprocess.DEVNULL, timeout=DEADLINE)
    sys.exit(1 if survivors or unbuilt else 0)


if __name__ == "__main__":
    main()
