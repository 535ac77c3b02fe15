"""Regenerates docs/screenshot-web.png: the page in headless Chromium, at a
device scale of 1, after rolling 3d20+4, as the desktop screenshots show it;
and docs/screenshot-web-phone.png: the same roll, by touch, on a phone of
390 x 844 CSS pixels (Chromium's device emulation), the whole screen.

Usage: python3 -m docs.screenshot_web [SITE_FOLDER]   (default build-web/web)"""

import sys

from scripts import web_server
from tests.e2e.waiting import wait_until
from tests.web.browser import Browser
from tests.web.devices import TouchDriver, emulate
from tests.web.driver import PageDriver


def roll(page):
    page.type("20\t3")
    page.click("check")
    page.click("bonus")
    page.type("4")
    page.click("roll")
    wait_until(lambda: page.total() != "", "a total")


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/web"
    server, url = web_server.start(site)
    browser = Browser(width=600, height=600)
    try:
        roll(PageDriver(browser, url).open())
        browser.driver.find_element("css selector", ".window").screenshot("docs/screenshot-web.png")
        emulate(browser, 390, 844, device_scale=1)
        page = TouchDriver(browser, url).open()
        roll(page)
        page.click("sides")  # the caret away from the bonus field, as a player leaves it
        browser.driver.save_screenshot("docs/screenshot-web-phone.png")
    finally:
        browser.quit()
        server.stop()
    print("docs/screenshot-web.png docs/screenshot-web-phone.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
