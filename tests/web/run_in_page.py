"""Runs a test program built for the page (its .js and .wasm beside an HTML
page that loads it) in a real headless Chromium, prints what it wrote, and
ends with its exit status.

Usage: python3 -m tests.web.run_in_page PAGE.html"""

import os
import sys

from selenium.webdriver.common.by import By

from scripts import web_server
from tests.e2e.waiting import wait_until
from tests.web.browser import Browser


def main():
    page = os.path.abspath(sys.argv[1])
    server, url = web_server.start(os.path.dirname(page))
    browser = Browser()
    try:
        browser.driver.get(url + os.path.basename(page))
        ended = wait_until(lambda: browser.driver.find_elements(By.ID, "ended"), "the test program's end",
                           timeout=240, interval=0.2)
        status = int(ended[0].get_attribute("data-status"))
        print(browser.js("return document.getElementById('output').textContent"), end="")
        for message in browser.console_errors():
            print("console:", message)
        # Served as the page itself is (scripts/web_server.py): its own policy
        # in a header too, with what only a header can say (frame-ancestors).
        header = browser.js("return fetch(location.href).then((r) => r.headers.get('content-security-policy'))")
        policy = browser.js("const meta = document.querySelector('meta[http-equiv=Content-Security-Policy]');"
                            "return meta && meta.content;")
        if not policy or not header or not header.startswith(policy):
            print(f"run_in_page: the page's policy {policy!r} is not the one it was served with: {header!r}")
            return 1
        return status
    finally:
        browser.quit()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
