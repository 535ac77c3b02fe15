"""WCAG 2.2's target size (2.5.8, level AA), from the targets' boxes: a
target passes at 24 by 24 CSS pixels or more, or, smaller, when a circle of
24 px across centred on its box meets no other target and no other small
target's circle."""

import math

SIZE = 24

# Every element a pointer can act on: fields, buttons, the check box, the
# labels that focus their fields, the menus' titles and items, the box's OK;
# shown, and not under an open menu. While a menu is open, only the menu bar
# and its menus are: a press anywhere else closes the menu and nothing more.
# A target with a hit area (on touch) is pressed anywhere in it too: the
# area, which holds the target's box, is its size.
_TARGETS = """
const menuOpen = document.querySelector('.menu:not([hidden])') !== null;
const onTop = (e) => { const r = e.getBoundingClientRect();
                       const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                       return top !== null && (top === e || e.contains(top)); };
return Array.from(document.querySelectorAll(
    'input, button, [role=checkbox], [role=menuitem], #Form1 > .label[id^=Label]'))
  .filter((e) => !menuOpen || e.closest('.menubar'))
  .filter((e) => e.getClientRects().length && getComputedStyle(e).visibility !== 'hidden' && onTop(e) &&
                 (!e.classList.contains('label') || document.querySelector('[aria-labelledby="' + e.id + '"]')))
  .map((e) => { const hit = e.id && document.querySelector('.hit[data-for="' + e.id + '"]:not([hidden])');
                const r = (hit || e).getBoundingClientRect();
                return [e.id || e.textContent, [r.left, r.top, r.width, r.height]]; });
"""


def targets(browser):
    """{name: (left, top, width, height)} of the page's targets, in CSS px."""
    return {name: tuple(box) for name, box in browser.js(_TARGETS)}


def _circle_meets_box(centre, box):
    x, y = centre
    left, top, width, height = box
    nearest_x = min(max(x, left), left + width)
    nearest_y = min(max(y, top), top + height)
    return math.hypot(x - nearest_x, y - nearest_y) < SIZE / 2


def _centre(box):
    left, top, width, height = box
    return left + width / 2, top + height / 2


def failures(targets):
    """The names of the targets that fail; targets: {name: (left, top, width, height)}."""
    small = {name: box for name, box in targets.items() if box[2] < SIZE or box[3] < SIZE}
    failing = []
    for name, box in small.items():
        centre = _centre(box)
        meets_a_target = any(_circle_meets_box(centre, other) for other_name, other in targets.items()
                             if other_name != name)
        meets_a_circle = any(math.dist(centre, _centre(other)) < SIZE for other_name, other in small.items()
                             if other_name != name)
        if meets_a_target or meets_a_circle:
            failing.append(name)
    return sorted(failing)
