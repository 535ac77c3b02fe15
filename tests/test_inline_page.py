"""The page's build leaves the style sheet's and the loader's comments out,
and nothing else: a string that holds a comment's opener is kept whole.
Usage: python3 -m unittest tests.test_inline_page   (from the checkout's top)"""

import unittest

from app.web import inline_page


class Comments(unittest.TestCase):
    def test_the_style_sheets_comments_and_nothing_else(self):
        for css, expected in [
            ("a { b: c; }  /* after */\nd {}\n", "a { b: c; }  \nd {}\n"),
            ("/* its own\n   lines */\na {}\n", "a {}\n"),
            ("a {}\n/* between */\nb {}\n", "a {}\nb {}\n"),
            ('a { content: "/* kept */"; }\n', 'a { content: "/* kept */"; }\n'),
            ("a { content: '\\'/*'; } /* gone */\n", "a { content: '\\'/*'; } \n"),
            ('a::before { content: "\\2713" / ""; }  /* gone */\n', 'a::before { content: "\\2713" / ""; }  \n'),
            ("a { b: c/**/d; }\n", "a { b: cd; }\n"),
        ]:
            with self.subTest(css):
                self.assertEqual(inline_page.without_css_comments(css), expected)

    def test_an_unclosed_comment_stops_the_build(self):
        with self.assertRaises(SystemExit):
            inline_page.without_css_comments("a {} /* never closed\nb {}\n")

    def test_the_loaders_lines_that_are_only_a_comment(self):
        script = "// first\nvar a = 1;\n  // indented\nvar b = '//'; // after code\n"
        self.assertEqual(inline_page.without_line_comments(script), "var a = 1;\nvar b = '//'; // after code\n")


if __name__ == "__main__":
    unittest.main()
