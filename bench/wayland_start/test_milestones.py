"""The reading of a compositor's debug log that times the first frame under
Wayland: what counts as the window's first buffer, and the stamp's wrap."""

import itertools
import unittest

from bench.wayland_start.measure import STAMP_MODULUS, elapsed_ms, milestones

# A Qt window's start, as libwayland logs it for a compositor: the requests
# it dispatched, the events it sent (" -> "), and the compositor's own lines.
START = """\
[ 1000.000] wl_display@1.get_registry(new id wl_registry@2)
[ 1000.010]  -> wl_registry@2.global(1, "wl_compositor", 5)
00:00:01.234 [INFO] [sway/server.c:123] a line of the compositor's own
[ 1001.000] wl_compositor@5.create_surface(new id wl_surface@9)
[ 1001.500] xdg_wm_base@3.get_xdg_surface(new id xdg_surface@21, wl_surface@9)
[ 1001.510] xdg_surface@21.get_toplevel(new id xdg_toplevel@22)
"""
# The first commit asks for a configure, without a buffer.
ROLE_COMMIT = "[ 1020.000] wl_surface@9.commit()\n"
CONFIGURED = "[ 1020.500]  -> xdg_surface@21.configure(2)\n[ 1020.800] xdg_surface@21.ack_configure(2)\n"
FIRST_BUFFER = "[ 1022.000] wl_surface@9.attach(wl_buffer@28, 0, 0)\n[ 1022.100] wl_surface@9.commit()\n"
# The pointer's cursor, a surface of no role, given a buffer first.
CURSOR = ("[ 1010.000] wl_compositor@5.create_surface(new id wl_surface@30)\n"
          "[ 1010.100] wl_surface@30.attach(wl_buffer@31, 0, 0)\n[ 1010.200] wl_surface@30.commit()\n")
DETACHED = "[ 1021.000] wl_surface@9.attach(nil, 0, 0)\n[ 1021.100] wl_surface@9.commit()\n"
# An attach that names a buffer, as an event would print it, sent not dispatched.
EVENT_LIKE = "[ 1021.000]  -> wl_surface@9.attach(wl_buffer@28, 0, 0)\n[ 1021.100] wl_surface@9.commit()\n"

# The same log as each release writes it: objects as interface@id in
# libwayland 1.21 (Debian 12), interface#id in 1.23 (Debian 13).
RELEASES = [("1.21", lambda log: log), ("1.23", lambda log: log.replace("@", "#"))]


class Milestones(unittest.TestCase):
    def test_the_first_commit_with_a_buffer_of_the_toplevels_surface(self):
        cases = [
            ("the whole start", START + ROLE_COMMIT + CONFIGURED + FIRST_BUFFER, 1022100),
            ("a cursor's buffer before it", START + CURSOR + ROLE_COMMIT + CONFIGURED + FIRST_BUFFER, 1022100),
            ("a buffer attached then detached before it",
             START + ROLE_COMMIT + CONFIGURED + FIRST_BUFFER.replace("commit", "frame") + DETACHED + FIRST_BUFFER,
             1022100),
            ("an event that looks like an attach before it", START + ROLE_COMMIT + EVENT_LIKE + FIRST_BUFFER, 1022100),
            ("the second buffer after it",
             START + ROLE_COMMIT + CONFIGURED + FIRST_BUFFER + FIRST_BUFFER.replace("1022.", "1038."), 1022100),
        ]
        for (what, log, buffer), (release, form) in itertools.product(cases, RELEASES):
            with self.subTest(what, libwayland=release):
                self.assertEqual(milestones(form(log)), {"connected": 1000000, "toplevel": 1001510, "buffer": buffer})

    def test_nothing_until_the_toplevel_has_a_buffer(self):
        cases = [
            ("nothing yet", ""),
            ("the role's commit alone", START + ROLE_COMMIT + CONFIGURED),
            ("a cursor's buffer alone", START + CURSOR + ROLE_COMMIT),
            ("a buffer detached before the commit", START + ROLE_COMMIT + CONFIGURED + DETACHED),
            ("a buffer attached, not yet committed", START + ROLE_COMMIT + FIRST_BUFFER.splitlines()[0]),
        ]
        for (what, log), (release, form) in itertools.product(cases, RELEASES):
            with self.subTest(what, libwayland=release):
                self.assertIsNone(milestones(form(log)))

    def test_the_stamp_wrapping_round_after_the_exec(self):
        self.assertEqual(elapsed_ms(STAMP_MODULUS - 20000, 25000), 45.0)
        self.assertEqual(elapsed_ms(1000000, 1045500), 45.5)


if __name__ == "__main__":
    unittest.main()
