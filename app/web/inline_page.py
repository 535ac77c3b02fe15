"""Writes the page as one file: the style sheet, the module and the program's
script inside index.html, so that a first visit is one request; the page's
Content-Security-Policy allows each inline element by the SHA-256 of the
exact text written, and nothing else inline. The comments of the page, its
style sheet and the module's loader are left out: a first visit's every
byte is the player's wait on a slow network (the program's script comes
without them from the closure compiler).

Usage: inline_page.py TEMPLATE STYLESHEET MODULE_LOADER PROGRAM_JS PROGRAM_WASM OUTPUT

TEMPLATE holds $style, $module and $script where the elements' text goes, and
$style_hashes and $script_hashes where the policy lists them."""

import base64
import hashlib
import re
import string
import sys
import zlib


def deflated(data):
    """Raw deflate at the highest level, as DecompressionStream('deflate-raw') reads it."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(data) + packer.flush()


def without_css_comments(text):
    """The style sheet without its comments; a string that holds "/*" is
    kept as it is."""
    kept, at = [], 0
    while at < len(text):
        if text.startswith("/*", at):
            end = text.find("*/", at + 2)
            if end < 0:
                raise SystemExit("inline_page.py: a comment in the style sheet is never closed")
            at = end + 2
            if at < len(text) and text[at] == "\n" and (not kept or kept[-1].endswith("\n")):
                at += 1  # a comment's own line goes with it
        elif text[at] in "\"'":
            end = at + 1
            while end < len(text) and text[end] != text[at]:
                end += 2 if text[end] == "\\" else 1
            kept.append(text[at:end + 1])
            at = end + 1
        else:
            kept.append(text[at])
            at += 1
    return "".join(kept)


def without_line_comments(script):
    """The module's loader without its lines that are only a comment."""
    return "".join(line for line in script.splitlines(keepends=True) if not line.lstrip().startswith("//"))


def source(text, closing):
    """Text as it can stand inside its element: the parser would end the
    element early at its end tag, change a carriage return, and read a
    comment opener in a script as the start of an escaped state."""
    for bad in (closing, "<!--", "<script", "\r"):
        if bad in text.lower():
            raise SystemExit(f"inline_page.py: {bad!r} cannot stand inside {closing[2:]}")
    return text


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main(template, stylesheet, loader, program, module, output):
    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()
    with open(module, "rb") as f:
        packed = base64.b64encode(deflated(f.read())).decode("ascii")
    style = source(without_css_comments(read(stylesheet)), "</style")
    module_script = source(without_line_comments(read(loader)).replace("@MODULE@", packed), "</script")
    script = source(read(program), "</script")
    template_text = re.sub(r"<!--.*?-->\n?", "", read(template), flags=re.S)
    page = string.Template(template_text).substitute(
        style=style, module=module_script, script=script,
        style_hashes=digest(style), script_hashes=f"{digest(module_script)} {digest(script)}")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
