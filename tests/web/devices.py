"""Phones and tablets in Chromium's device emulation, and a finger on them:
the layout viewport of the device's size, a mobile user agent, touch as the
primary pointer (so `(pointer: coarse)` matches), and taps as WebDriver
pointer actions of the touch type, which give touch events and then a click
as a real finger does."""

from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

from tests.web.driver import PageDriver

# name: (width, height) in CSS pixels
DEVICES = {
    "phone 360x640": (360, 640),
    "phone 390x844": (390, 844),
    "phone 412x915": (412, 915),
    "phone landscape 844x390": (844, 390),
    "folded phone landscape 653x280": (653, 280),  # a phone that folds, on its side: smaller than the design
    "tablet 768x1024": (768, 1024),
}

MOBILE_USER_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
                     "Chrome/120.0.0.0 Mobile Safari/537.36")


def emulate(browser, width, height, device_scale=3):
    """The page shown as on a touch device of width x height CSS pixels; the
    page is reloaded by the caller if it is to start so."""
    landscape = width > height
    browser.cdp("Emulation.setUserAgentOverride", {"userAgent": MOBILE_USER_AGENT, "platform": "Android"})
    browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    browser.cdp("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": device_scale, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                              "angle": 90 if landscape else 0}})


def stop_emulating(browser):
    browser.cdp("Emulation.clearDeviceMetricsOverride")
    browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})
    browser.cdp("Emulation.setUserAgentOverride", {"userAgent": ""})


def tap(browser, x, y, times=1, pause=0.03):
    """A finger down and up at (x, y), CSS pixels of the viewport, times
    times, pause seconds apart."""
    finger = PointerInput(interaction.POINTER_TOUCH, "finger")
    actions = ActionBuilder(browser.driver, mouse=finger)
    actions.pointer_action.move_to_location(int(round(x)), int(round(y)))
    for time in range(times):
        if time:
            actions.pointer_action.pause(pause)
        actions.pointer_action.pointer_down()
        actions.pointer_action.pause(pause)
        actions.pointer_action.pointer_up()
    actions.perform()


def centre_of(browser, element_id):
    box = browser.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                     "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)
    return tuple(box)


class TouchDriver(PageDriver):
    """The scenarios' driver with a finger for a mouse: every click a tap
    in the middle of what is clicked. Keys stand in for the on-screen
    keyboard's."""

    def press_on(self, element):
        box = self.browser.js("const r = arguments[0].getBoundingClientRect();"
                              "return [r.left + r.width / 2, r.top + r.height / 2];", element)
        tap(self.browser, *box)
