"""Plays tests/e2e/scenarios.py against the page in a browser (Chromium,
browser.py; WebKit or Firefox, engines.py), with real key and mouse input
(WebDriver actions), reading back what the page shows and what the
browser's accessibility code gives a screen reader. See scenarios.py for
what a driver answers."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from tests.e2e.expected_layout import CONTROLS, REFUSAL_CAPTION
from tests.e2e.scenarios import CLOCK, Seeds
from tests.e2e.waiting import wait_until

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


# Where the focus goes, for the box's return of it, and what the page writes
# to the console or throws: recorded from the page's start where the browser
# ran browser.py's script before the page's own, else from here.
AFTER_THE_PAGE = """
if (!window.__focusHistory) {
  window.__focusHistory = [document.activeElement.id];
  document.addEventListener('focusin', (e) => window.__focusHistory.push(e.target.id));
}
if (!window.__pageErrors) {
  window.__pageErrors = [];
  addEventListener('error', (e) => window.__pageErrors.push('error: ' + e.message));
  addEventListener('unhandledrejection', (e) => window.__pageErrors.push('rejection: ' + e.reason));
  for (const level of ['error', 'warn', 'info', 'log']) {
    const write = console[level].bind(console);
    console[level] = (...parts) => { window.__pageErrors.push(level + ': ' + parts.join(' ')); write(...parts); };
  }
}
"""


class PageDriver:
    def __init__(self, browser, url, seeds=None):
        """seeds: the Seeds the page starts with; by default the frozen clock's."""
        self.browser = browser
        self.driver = browser.driver
        self.url = url
        self.seeds = seeds or Seeds.frozen_at(CLOCK)
        self.dismissals = 0

    def open(self):
        self.driver.get(self.url)
        wait_until(lambda: self.browser.js("return document.activeElement && document.activeElement.id") ==
                   "edNumberOfSides", "the window shown, with the focus in the first field")
        # Where the focus goes, for the box's return of it: recorded from the
        # start where the browser ran browser.py's script before the page's.
        self.browser.js(AFTER_THE_PAGE)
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
        self.browser.put_on_clipboard(text, self.url.rstrip("/"))
        self.press("v", ["Control_L"])

    def text(self, name):
        return self.browser.js("const e = document.getElementById(arguments[0]);"
                               "return e.tagName === 'INPUT' ? e.value : e.textContent;", ELEMENT[name])

    def total(self):
        return self.text("total")

    def focused(self):
        return ROLE.get(self.browser.js("return document.activeElement && document.activeElement.id"))

    def focused_name(self):
        return self.browser.focused_name()

    def visible(self, name):
        return self.element(name).is_displayed()

    def checked(self):
        return self.browser.checked(ELEMENT["check"])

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
        role, name, modal = self.browser.dialog()
        test.assertEqual((role, name), ("dialog", REFUSAL_CAPTION))
        test.assertTrue(modal, "the box is modal")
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
        description = self.browser.description("lblTotal")
        return [(text, description) for text in self.browser.js("return window.__heard")]

    def close_window(self):
        raise AssertionError("a page has no window of its own to close")

    def wait_exit(self):
        ended = wait_until(lambda: self.driver.find_elements(By.ID, "ended"), "the program's end")
        return int(ended[0].get_attribute("data-status"))
