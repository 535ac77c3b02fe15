"""Writes the page as one file: the style sheet, the module and the program's
script inside index.html, so that a first visit is one request; the page's
Content-Security-Policy allows each inline element by the SHA-256 of the
exact text written, and nothing else inline.

Usage: inline_page.py TEMPLATE STYLESHEET MODULE_LOADER PROGRAM_JS PROGRAM_WASM OUTPUT

TEMPLATE holds $style, $module and $script where the elements' text goes, and
$style_hashes and $script_hashes where the policy lists them."""

import base64
import hashlib
import string
import sys
import zlib


def deflated(data):
    """Raw deflate at the highest level, as DecompressionStream('deflate-raw') reads it."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(data) + packer.flush()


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
    style = source(read(stylesheet), "</style")
    module_script = source(read(loader).replace("@MODULE@", packed), "</script")
    script = source(read(program), "</script")
    page = string.Template(read(template)).substitute(
        style=style, module=module_script, script=script,
        style_hashes=digest(style), script_hashes=f"{digest(module_script)} {digest(script)}")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
