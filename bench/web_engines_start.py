"""The page's start in WebKit (WebKitGTK's MiniBrowser, every iPhone
browser's engine) and Firefox ESR, unthrottled on loopback, against the
same window written by hand (bench/web_floor/), as bench/web_start.py
measures it in Chromium: from navigation to the focus first reaching the
Number of Sides field.

Neither driver can run a script before the page's own, so each page is
served as a copy that carries the same few lines of timing first, allowed
by their hash as the page's own scripts are. Every load is a first visit:
each is served from an origin of its own (a new port), which no cache and
no service worker has seen, and each round has a browser of its own.

Run in a D-Bus session of its own (WebKit's needs one):
  bash tests/web/own-session.sh python3 -m bench.web_engines_start SITE [--rounds N] [--update-doc]"""

import os
import shutil
import statistics
import sys
import tempfile

from bench import doc_section
from bench.web_start import FLOOR, READY, one_file_floor
from scripts import web_server
from tests.e2e.waiting import wait_until
from tests.web.engines import Firefox, WebKit
from tests.web.suite import with_script_first


def with_timing(source, folder):
    """A copy of the site SOURCE in FOLDER whose page runs READY before
    anything else, its hash added to the page's own policy."""
    shutil.copytree(source, folder, dirs_exist_ok=True)
    index = os.path.join(folder, "index.html")
    with open(index, encoding="utf-8") as f:
        page = with_script_first(f.read(), READY)
    with open(index, "w", encoding="utf-8") as f:
        f.write(page)


def first_visit_ms(engine, folder):
    server, url = web_server.start(folder, compress=True)
    try:
        engine.driver.get(url)
        return wait_until(lambda: engine.js("return window.__ready"), "the first field focused", timeout=30)
    finally:
        engine.driver.get("about:blank")  # the worker and the page's work end with its origin's tab
        server.stop()


def measure(site, rounds):
    """Medians and minima per engine and page, from interleaved rounds."""
    scratch = tempfile.mkdtemp(prefix="ludoria-engines-start-")
    try:
        floor_as_one_file = os.path.join(scratch, "one-file-source")
        os.makedirs(floor_as_one_file)
        one_file_floor(floor_as_one_file)
        folders = {}
        for name, source in (("ludoria", site), ("floor", FLOOR), ("floor as one file", floor_as_one_file)):
            folders[name] = os.path.join(scratch, name.replace(" ", "-"))
            with_timing(source, folders[name])
        # The engines' own report server: nothing here is reported to it.
        reports, _ = web_server.start(folders["floor"], reports=True)
        results = {}
        try:
            for engine_class in (WebKit, Firefox):
                samples = {name: [] for name in folders}
                version = "?"
                # A browser of its own for each round: WebKit's page process,
                # kept across navigations, runs the program's start slower at
                # each load (twice as slow by the fifth), which a player's
                # first visit never meets. Its first load warms the process
                # up; the pages then take turns at going first.
                names = list(folders)
                for i in range(rounds):
                    engine = engine_class(reports)
                    try:
                        version = engine.driver.capabilities.get("browserVersion", "?")
                        first_visit_ms(engine, folders["floor"])
                        for name in names[i % len(names):] + names[:i % len(names)]:
                            samples[name].append(first_visit_ms(engine, folders[name]))
                    finally:
                        engine.quit()
                results[engine_class.name] = {"samples": samples, "version": version}
        finally:
            reports.stop()
        return {"engines": results, "rounds": rounds}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


ENGINE_NAMES = {"webkit": "WebKitGTK (MiniBrowser)", "firefox": "Firefox ESR, headless"}


def section(result):
    lines = [
        "## The page in WebKit and Firefox: Ludoria against the same window written by hand",
        "",
        "`bench/web_engines_start.py`. From navigation to the first roll being possible, as in Chromium "
        "above; unthrottled, from loopback, gzip-compressed; every load a first visit (an origin of its "
        f"own, which no cache and no worker has seen); {result['rounds']} rounds, each in a browser of its "
        "own warmed up by one load of the floor, the pages taking turns at going first.",
        "",
        "| engine | Ludoria median ms | floor median ms | ratio | floor as one file median ms | ratio to it |",
        "|---|---|---|---|---|---|",
    ]
    for engine, measured in result["engines"].items():
        ours, floor, one = (statistics.median(measured["samples"][name])
                            for name in ("ludoria", "floor", "floor as one file"))
        lines.append(f"| {ENGINE_NAMES[engine]} {measured['version']} | {ours:.1f} | {floor:.1f} | {ours / floor:.2f} "
                     f"| {one:.1f} | {ours / one:.2f} |")
    return lines + [""]


def main():
    return doc_section.run("site", 21, lambda a: section(measure(os.path.abspath(a.site), a.rounds)))


if __name__ == "__main__":
    sys.exit(main())
