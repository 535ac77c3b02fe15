"""The main window as designed, its title and its box, read from
../expected_layout.txt, the table that every level of tests reads."""

import os
import shlex

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "expected_layout.txt")


def _rows(kind):
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            fields = shlex.split(line, comments=True)
            if fields and fields[0] == kind:
                yield fields[1:]


(TITLE,) = next(_rows("title"))  # the application's: the task-bar text
_, WINDOW_CAPTION, *_window_bounds = next(_rows("window"))
# The box for what is not a whole number: its text and caption.
REFUSAL, REFUSAL_CAPTION = next(fields[1:] for fields in _rows("box") if fields[0] == "refusal")
WINDOW_BOUNDS = tuple(int(v) for v in _window_bounds)  # outer: left, top, width, height
# role -> (name, (left, top, width, height), grows)
CONTROLS = {role: (name, tuple(int(v) for v in bounds), sizing == "grows")
            for name, role, *bounds, sizing in _rows("control")}
# name -> (caption, parent or None, shortcut text or None), in menu order
MENUS = {name: (caption, None if parent == "-" else parent, None if shortcut == "-" else shortcut)
         for name, caption, parent, shortcut in _rows("menu")}


def scaled(value, ppi):
    """value x ppi / 96 to the nearest pixel, halves away from zero: the
    design at a display's density, worked out here apart from the program."""
    return (value * ppi + 48) // 96 if value >= 0 else -((-value * ppi + 48) // 96)
