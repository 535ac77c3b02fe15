"""Ludoria's start-up under Wayland against the bare Qt window's, alone.
Usage: python3 -m bench.wayland_start BUILD_DIR [--rounds N] [--update-doc]
  --update-doc rewrites its section of docs/performance.md."""

import os
import sys

from bench import doc_section, wayland_start


def main():
    def lines_of(arguments):
        results = wayland_start.measure(os.path.join(arguments.build, "bench", "first_frame"), arguments.rounds)
        return wayland_start.section(results, arguments.rounds) + [""]  # a blank line before the next section
    return doc_section.run("build", 40, lines_of)


if __name__ == "__main__":
    sys.exit(main())
