"""A benchmark's section of docs/performance.md, and the command line of
the benchmarks that measure one section alone:
  BENCHMARK FOLDER [--rounds N] [--update-doc]
--update-doc rewrites that section."""

import argparse
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def update_doc(lines, path=os.path.join(ROOT, "docs", "performance.md")):
    """Puts the section in place of the page's section, or at the end."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = lines[0]
    start = text.find(head)
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + "\n".join(lines)
    else:
        end = text.find("\n## ", start + len(head))
        text = text[:start] + "\n".join(lines) + (text[end + 1:] if end >= 0 else "")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(folder, default_rounds, lines_of, options=()):
    """Parses the command line (FOLDER, --rounds, --update-doc, and each
    (flag, keywords) of options), measures by lines_of(arguments), which
    returns the section's lines, prints them and, if asked, writes them."""
    parser = argparse.ArgumentParser()
    parser.add_argument(folder)
    parser.add_argument("--rounds", type=int, default=default_rounds)
    for flag, keywords in options:
        parser.add_argument(flag, **keywords)
    parser.add_argument("--update-doc", action="store_true")
    arguments = parser.parse_args()
    lines = lines_of(arguments)
    print("\n".join(lines))
    if arguments.update_doc:
        update_doc(lines)
    return 0
