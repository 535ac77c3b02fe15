"""Ludoria's start-up under Wayland against the bare Qt window's, alone.
Usage: python3 -m bench.wayland_start BUILD_DIR [--rounds N] [--update-doc]
  --update-doc rewrites its section of docs/performance.md."""

import argparse
import os
import sys

from bench import wayland_start
from bench.web_start import update_doc


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--update-doc", action="store_true")
    args = parser.parse_args()
    results = wayland_start.measure(os.path.join(args.build, "bench", "first_frame"), args.rounds)
    lines = wayland_start.section(results, args.rounds)
    print("\n".join(lines))
    if args.update_doc:
        update_doc(lines + [""])  # a blank line before the section after it
    return 0


if __name__ == "__main__":
    sys.exit(main())
