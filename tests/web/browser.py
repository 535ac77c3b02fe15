"""A real headless Chromium for the page's tests, through chromedriver: its
profile in a folder of its own, deleted afterwards; its clock frozen for the
program (Date.now, read before the page's own scripts run); every violation
of the page's Content-Security-Policy recorded. Every wait has a deadline."""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from tests.e2e.waiting import remove_when_unused

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Installed in every document before its own scripts: a fixed calendar clock
# when one is given (the program seeds its dice from Date.now's seconds), and
# a record of what the page's policy refused, and of where the focus went.
BEFORE_THE_PAGE = """
window.__cspViolations = [];
document.addEventListener('securitypolicyviolation', (e) => {
  window.__cspViolations.push(e.violatedDirective + ' ' + e.blockedURI);
});
window.__focusHistory = [];
document.addEventListener('focusin', (e) => window.__focusHistory.push(e.target.id));
const frozen = %s;
if (frozen !== null) Date.now = () => frozen;
"""


class Browser:
    """One Chromium at a device scale factor, with the clock frozen at
    clock_seconds (None: the real clock)."""

    def __init__(self, scale=1, clock_seconds=None, width=800, height=600, display=None):
        """display: an X display to show the browser on, its accessibility
        given to the desktop's bus as a screen reader asks; else headless."""
        self.profile = tempfile.mkdtemp(prefix="ludoria-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        shown = ("--force-renderer-accessibility",) if display else ("--headless=new",)
        for argument in (*shown, "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                         "--disable-background-networking", "--disable-sync", "--disable-component-update",
                         f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                         f"--force-device-scale-factor={scale}", "--lang=en-US"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # Chromium's own files (crash reports, caches) stay in the profile.
        env = {**os.environ, "HOME": self.profile, "XDG_CONFIG_HOME": self.profile, "XDG_CACHE_HOME": self.profile}
        if display:
            env.update(DISPLAY=display, ACCESSIBILITY_ENABLED="1")
        service = Service(CHROMEDRIVER, env=env, log_path=os.devnull)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)
        frozen = "null" if clock_seconds is None else str(int(clock_seconds) * 1000)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": BEFORE_THE_PAGE % frozen})
        self.scale = scale

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def csp_violations(self):
        return self.js("return window.__cspViolations || []")

    def console(self):
        """What reached the console since last asked, as (level, message); the
        program's stderr arrives as warnings."""
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def console_errors(self):
        return [message for level, message in self.console() if level == "SEVERE"]

    def ax_nodes(self):
        """Chromium's accessibility tree, as a screen reader is given it."""
        return self.cdp("Accessibility.getFullAXTree")["nodes"]

    def ax_node_of(self, element_id):
        """The accessibility node of the element with that id."""
        document = self.cdp("DOM.getDocument", {"depth": 0})
        node = self.cdp("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": f"#{element_id}"})
        nodes = self.cdp("Accessibility.getPartialAXTree", {"nodeId": node["nodeId"], "fetchRelatives": False})
        return nodes["nodes"][0]

    # What a screen reader is given, from Chromium's accessibility tree; the
    # same questions as engines.py's browsers answer.
    def focused_name(self):
        focused = [node for node in self.ax_nodes()
                   if ax_property(node, "focused") and ax_value(node, "role") != "RootWebArea"]
        return ax_value(focused[-1], "name") if focused else None

    def checked(self, element_id):
        return ax_property(self.ax_node_of(element_id), "checked") == "true"

    def dialog(self):
        """The open box: (role, name, modal)."""
        box = next(n for n in self.ax_nodes() if ax_value(n, "role") == "dialog")
        return "dialog", ax_value(box, "name"), bool(ax_property(box, "modal"))

    def description(self, element_id):
        return ax_value(self.ax_node_of(element_id), "description")

    def put_on_clipboard(self, text, origin):
        self.cdp("Browser.grantPermissions",
                 {"origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        write_clipboard(self.driver, text)

    def axe_violations(self, axe):
        """axe-core's violations of the page as it is now, as (rule, [targets]);
        axe: the path of axe.min.js."""
        if not self.js("return typeof axe !== 'undefined'"):
            with open(axe, encoding="utf-8") as f:
                self.js(f.read())
        result = self.driver.execute_async_script(
            "const done = arguments[0];"
            "axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations), (e) => done(String(e)));")
        assert isinstance(result, list), result
        return [(v["id"], [n["target"] for n in v["nodes"]]) for v in result]

    def quit(self):
        try:
            self.driver.quit()
        finally:
            remove_when_unused(self.profile, "Chromium's processes")


def ax_value(node, field):
    value = node.get(field)
    return value.get("value") if value else None


def ax_property(node, name):
    for entry in node.get("properties", []):
        if entry["name"] == name:
            return entry["value"].get("value")
    return None


def write_clipboard(driver, text):
    """The page's own clipboard API, where the browser allows it."""
    error = driver.execute_async_script(
        "const done = arguments[1];"
        "navigator.clipboard.writeText(arguments[0]).then(() => done(null), (e) => done(String(e)));", text)
    assert error is None, f"the clipboard refused the text: {error}"
