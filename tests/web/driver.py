"""Plays tests/e2e/scenarios.py against the page in Chromium, with real key
and mouse input (WebDriver actions), reading back what the page shows and
what Chromium's accessibility tree gives a screen reader. See scenarios.py
for what a driver answers."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from tests.e2e.expected_layout import CONTROLS, REFUSAL_CAPTION
from tests.e2e.scenarios import CLOCK, Seeds
from tests.e2e.waiting import wait_until
from tests.web.browser import ax_property, ax_value

ELEMENT = {role: name for role, (name, _bounds, _grows) in CONTROLS.items()}
ROLE = {name: role for role, name in ELEMENT.items()}

# The scenarios' key names (X keysyms) as WebDriver keys.
KEYS = {"Tab": Keys.TAB, "space": Keys.SPACE, "BackSpace": Keys.BACKSPACE, "Home": Keys.HOME, "End": Keys.END, "Left": Keys.LEFT,
        "Right": Keys.RIGHT, "Up": Keys.UP, "Down": Keys.DOWN, "Return": Keys.ENTER, "Escape": Keys.ESCAPE,
        "F10": Keys.F10, "Alt_L": Keys.ALT, "Shift_L": Keys.SHIFT, "Control_L": Keys.CONTROL}

# Records each text node added to the Total, which is what a live region
# hands a screen reader as one announcement.
LISTEN = """
const total = document.getElementById('lblTotal');
window.__heard = [];
new MutationObserver((records) => {
  for (const record of records) {
    for (const node of record.addedNodes) window.__heard.push(node.textContent);
  }
}).observe(total, {childList: true});
"""


class PageDriver:
    def __init__(self, browser, url):
        self.browser = browser
        self.driver = browser.driver
        self.url = url
        self.seeds = Seeds.frozen_at(CLOCK)
        self.dismissals = 0

    def open(self):
        self.driver.get(self.url)
        wait_until(lambda: self.browser.js("return document.activeElement && document.activeElement.id") ==
                   "edNumberOfSides", "the window shown, with the focus in the first field")
        return self

    def element(self, name):
        return self.driver.find_element(By.ID, ELEMENT.get(name, name))

    def actions(self):
        return ActionChains(self.driver)

    def type(self, text):
        chain = self.actions()
        for character in text:
            chain.send_keys({"\t": Keys.TAB, "\n": Keys.ENTER, "\b": Keys.BACKSPACE}.get(character, character))
        chain.perform()

    def press(self, key, modifiers=()):
        chain = self.actions()
        for modifier in modifiers:
            chain.key_down(KEYS[modifier])
        chain.send_keys(KEYS.get(key, key))
        for modifier in reversed(modifiers):
            chain.key_up(KEYS[modifier])
        chain.perform()

    def click(self, name):
        self.press_on(self.element(name))

    def press_on(self, element):
        """A click in the middle of the element, as a mouse gives it."""
        self.actions().move_to_element(element).click().perform()

    def paste(self, text):
        """Puts text on the clipboard, then Ctrl+V as a person pastes."""
        self.browser.cdp("Browser.grantPermissions", {
            "origin": self.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        error = self.driver.execute_async_script(
            "const done = arguments[1];"
            "navigator.clipboard.writeText(arguments[0]).then(() => done(null), (e) => done(String(e)));", text)
        assert error is None, f"the clipboard refused the text: {error}"
        self.press("v", ["Control_L"])

    def text(self, name):
        return self.browser.js("const e = document.getElementById(arguments[0]);"
                               "return e.tagName === 'INPUT' ? e.value : e.textContent;", ELEMENT[name])

    def total(self):
        return self.text("total")

    def focused(self):
        return ROLE.get(self.browser.js("return document.activeElement && document.activeElement.id"))

    def focused_name(self):
        focused = [node for node in self.browser.ax_nodes()
                   if ax_property(node, "focused") and ax_value(node, "role") != "RootWebArea"]
        return ax_value(focused[-1], "name") if focused else None

    def visible(self, name):
        return self.element(name).is_displayed()

    def checked(self):
        return ax_property(self.browser.ax_node_of(ELEMENT["check"]), "checked") == "true"

    def box_shown(self):
        return bool(self.browser.js("return document.querySelector('dialog[open]') !== null"))

    def refusal(self, test):
        """The box's texts, buttons and whether it has an icon, after checking
        it as a screen reader meets it (a modal dialog named by its caption),
        that the window behind is inert, and dismissing it: by Enter, by
        Escape and by a click on OK in turn, the focus then back where it was."""
        wait_until(self.box_shown, "the refusal box")
        before = self.browser.js("const box = document.querySelector('dialog[open]');"
                                 "return window.__focusHistory.filter((id) => id && !box.querySelector('#' + id))"
                                 ".pop();")
        box = self.driver.find_element(By.CSS_SELECTOR, "dialog[open]")
        texts = [e.text for e in box.find_elements(By.CSS_SELECTOR, ".box-caption, .box-text")]
        buttons = [e.text for e in box.find_elements(By.TAG_NAME, "button")]
        icon = bool(box.find_elements(By.CSS_SELECTOR, ".box-stop-icon"))
        dialog = next(n for n in self.browser.ax_nodes() if ax_value(n, "role") == "dialog")
        test.assertEqual(ax_value(dialog, "name"), REFUSAL_CAPTION)
        test.assertTrue(ax_property(dialog, "modal"), "the box is modal")
        test.assertIn(REFUSAL_CAPTION, texts)
        test.assertEqual(self.browser.js("return document.activeElement.textContent"), "OK", "OK has the focus")
        test.assertFalse(self.browser.js(
            "const roll = document.getElementById('btnRoll'); roll.focus();"
            "return document.activeElement === roll;"), "the window behind the box takes no focus")
        way = self.dismissals % 3
        self.dismissals += 1
        if way == 0:
            self.press("Return")
        elif way == 1:
            self.press("Escape")
        else:
            self.press_on(box.find_element(By.TAG_NAME, "button"))
        wait_until(lambda: not self.box_shown(), "the box dismissed")
        wait_until(lambda: self.browser.js("return document.activeElement.id") == before,
                   f"the focus back on {before}")
        return texts, buttons, icon

    def listen(self):
        self.browser.js(LISTEN)

    def announced(self):
        description = ax_value(self.browser.ax_node_of("lblTotal"), "description")
        return [(text, description) for text in self.browser.js("return window.__heard")]

    def close_window(self):
        raise AssertionError("a page has no window of its own to close")

    def wait_exit(self):
        ended = wait_until(lambda: self.driver.find_elements(By.ID, "ended"), "the program's end")
        return int(ended[0].get_attribute("data-status"))
