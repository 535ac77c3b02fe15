"""The page's figures: what it transfers, compressed as a web server would,
and the time from navigation to the first roll being possible, in headless
Chromium, against the same window written by hand in HTML and JavaScript
(bench/web_floor/, the floor, as the raw Win32 program is on Windows).

"Possible" is the moment the focus first reaches the Number of Sides field:
each page puts it there once its handlers are in place. Both pages are
loaded from the loopback server, with Chromium's cache and Ludoria's service
worker bypassed, interleaved, after warm-up loads of each.

On a phone as DevTools stands one in (CPU and network throttled), the same
for a first visit and a visit again.

Usage: python3 -m bench.web_start SITE [--rounds N] [--phone-rounds N] [--update-doc]
  --update-doc rewrites the page's section of docs/performance.md."""

import gzip
import json
import os
import shutil
import statistics
import sys
import tempfile

from bench import doc_section
from scripts import web_server
from tests.e2e.waiting import wait_until
from tests.web.browser import Browser
from tests.web.suite import policy_hash

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FLOOR = os.path.join(ROOT, "bench", "web_floor")
READY = """
window.__ready = null;
document.addEventListener('focusin', (e) => {
  if (e.target.id === 'edNumberOfSides' && window.__ready === null) window.__ready = performance.now();
});
"""


def transfer_sizes(site):
    """Bytes of each file the first visit loads, as they are and gzip-compressed (level 9)."""
    first_visit = ["index.html", "manifest.webmanifest", "icons/ludoria.svg"]
    # What the worker keeps, as the build listed it beside the site.
    with open(os.path.join(site, "..", "web-files.json"), encoding="utf-8") as f:
        kept = [name for name in json.load(f) if name != "./"] + ["service-worker.js"]

    def sizes(names):
        raw = packed = 0
        for name in names:
            with open(os.path.join(site, name), "rb") as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9, mtime=0))
        return raw, packed
    return {"first visit": sizes(first_visit), "all the service worker keeps": sizes(kept)}


def ready_ms(browser, url):
    browser.driver.get(url)
    return wait_until(lambda: browser.js("return window.__ready"), "the first field focused", timeout=30)


# A phone, as DevTools stands one in: the CPU four times slower, a slow
# mobile network (1.6 Mbit/s down, 750 kbit/s up, 150 ms from each request to its response).
PHONE_CPU = 4
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1_600_000 / 8,
                 "uploadThroughput": 750_000 / 8}


def interleaved(browser, urls, rounds, warmup):
    samples = {name: [] for name in urls}
    for i in range(warmup + rounds):
        for name, url in urls.items():
            ms = ready_ms(browser, url)
            if i >= warmup:
                samples[name].append(ms)
    return samples


def one_file_floor(folder):
    """The floor written as one file into folder: its style sheet and script
    inline, allowed by their hashes as Ludoria's page allows its own; the
    yardstick of what one request can do."""
    def read(name):
        with open(os.path.join(FLOOR, name), encoding="utf-8") as f:
            return f.read()
    style, script = read("floor.css"), read("floor.js")
    page = read("index.html")
    for old, new in (("script-src 'self'", f"script-src {policy_hash(script)}"), ("style-src 'self'", f"style-src {policy_hash(style)}"),
                     ('<link rel="stylesheet" href="floor.css">', f"<style>{style}</style>"),
                     ('<script src="floor.js" defer></script>\n', ""),
                     ("</main>\n", f"</main>\n<script>{script}</script>\n")):
        assert page.count(old) == 1, old
        page = page.replace(old, new)
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


def measure(site, rounds, warmup=3, phone_rounds=None):
    """The start on loopback, caches bypassed; and, given phone_rounds, on a
    throttled phone: a first visit (caches bypassed) and a visit again (the
    worker's cache for Ludoria, the HTTP cache for the floor)."""
    # Compressed, as a host sends them (the phone's network is where it shows).
    ludoria_server, ludoria_url = web_server.start(site, compress=True)
    floor_server, floor_url = web_server.start(FLOOR, compress=True)
    one_file = tempfile.mkdtemp(prefix="ludoria-floor-")
    one_file_floor(one_file)
    one_file_server, one_file_url = web_server.start(one_file, compress=True)
    urls = {"ludoria": ludoria_url, "floor": floor_url, "floor as one file": one_file_url}
    browser = Browser()
    try:
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": READY})
        browser.cdp("Network.enable")
        browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
        result = {"samples": interleaved(browser, urls, rounds, warmup), "sizes": transfer_sizes(site),
                  "rounds": rounds, "chromium": browser.driver.capabilities.get("browserVersion", "?")}
        if phone_rounds:
            browser.cdp("Emulation.setCPUThrottlingRate", {"rate": PHONE_CPU})
            browser.cdp("Network.emulateNetworkConditions", PHONE_NETWORK)
            result["phone first visit"] = interleaved(browser, urls, phone_rounds, 1)
            browser.cdp("Network.setCacheDisabled", {"cacheDisabled": False})
            browser.cdp("Network.setBypassServiceWorker", {"bypass": False})
            ready_ms(browser, floor_url)
            ready_ms(browser, one_file_url)

            def worker_in_control():
                ready_ms(browser, ludoria_url)
                return browser.js("return navigator.serviceWorker.controller !== null")
            wait_until(worker_in_control, "Ludoria's worker installed, its files kept, in control", timeout=60)
            result["phone again"] = interleaved(browser, urls, phone_rounds, 1)
            result["phone_rounds"] = phone_rounds
        return result
    finally:
        browser.quit()
        ludoria_server.stop()
        floor_server.stop()
        one_file_server.stop()
        shutil.rmtree(one_file)


def section(result):
    samples = result["samples"]
    medians = {name: statistics.median(values) for name, values in samples.items()}
    lines = [
        "## The page, in headless Chromium: Ludoria against the same window written by hand",
        "",
        "`bench/web_start.py`. Transfer: every file a first visit loads, and every file the service "
        "worker keeps, as built (`build-web/web/`, the closure compiler installed) and compressed with gzip "
        "at level 9, as a web "
        "server sends them (goal for a first visit: at most 32 KB).",
        "",
        "| files | bytes | gzip bytes |",
        "|---|---|---|",
    ]
    for name, (raw, packed) in result["sizes"].items():
        lines.append(f"| {name} | {raw:,} | {packed:,} |")
    lines += [
        "",
        f"Start: from navigation to the first roll being possible (the focus in the first field, which "
        f"each page gives once its handlers are in place), `bench/web_floor/` being the same window "
        f"hand-written in HTML and JavaScript, the floor. Chromium {result['chromium']}, headless, device "
        f"scale 1; both served from loopback, gzip-compressed, Chromium's cache and the service worker bypassed; "
        f"{result['rounds']} interleaved rounds after 3 warm-up loads of each.",
        "",
        "| page | median ms | min ms |",
        "|---|---|---|",
    ]
    for name, values in samples.items():
        lines.append(f"| {name} | {statistics.median(values):.1f} | {min(values):.1f} |")
    lines += ["", f"Time ratio (goal at most 1.25): {medians['ludoria'] / medians['floor']:.2f}; "
              f"to the floor as one file {medians['ludoria'] / medians['floor as one file']:.2f}.", ""]
    if "phone first visit" in result:
        lines += [
            f"On a phone, as DevTools stands one in: the CPU {PHONE_CPU} times slower and a slow mobile network "
            f"({PHONE_NETWORK['downloadThroughput'] * 8 / 1e6:.1f} Mbit/s down, "
            f"{PHONE_NETWORK['uploadThroughput'] * 8 / 1e3:.0f} kbit/s up, {PHONE_NETWORK['latency']} ms from each request "
            "to its response); every file gzip-compressed, as a host sends it; "
            f"{result['phone_rounds']} interleaved rounds after a warm-up load of each. A first visit bypasses every "
            "cache; a visit again has Ludoria's worker serve it from its cache, and the floor, which has no "
            "worker, its HTTP cache (revalidated: the server says no-cache).",
            "",
            "| visit | Ludoria median ms | floor median ms | ratio (goal at most 1.0) | floor as one file median ms "
            "| ratio to it |",
            "|---|---|---|---|---|---|",
        ]
        for visit in ("phone first visit", "phone again"):
            ours, floor, one = (statistics.median(result[visit][name])
                                for name in ("ludoria", "floor", "floor as one file"))
            lines.append(f"| {visit.removeprefix('phone ')} | {ours:.0f} | {floor:.0f} | {ours / floor:.2f} "
                         f"| {one:.0f} | {ours / one:.2f} |")
        lines.append("")
    return lines


def main():
    def lines_of(arguments):
        return section(measure(os.path.abspath(arguments.site), arguments.rounds, phone_rounds=arguments.phone_rounds))
    return doc_section.run("site", 40, lines_of, [("--phone-rounds", {"type": int, "default": 15})])


if __name__ == "__main__":
    sys.exit(main())
