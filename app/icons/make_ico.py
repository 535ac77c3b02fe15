"""Writes a Windows .ico holding one 32 x 32 image in the 16 standard colours
with a transparency mask, from raw RGBA pixels on standard input.
Usage: convert icon-32.png -depth 8 rgba:- | make_ico.py OUT.ico"""

import struct
import sys

SIZE = 32
# The 16 colours of the standard Windows palette, in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def nearest(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, PALETTE[i])))


def main():
    pixels = sys.stdin.buffer.read()
    if len(pixels) != SIZE * SIZE * 4:
        sys.exit(f"expected {SIZE}x{SIZE} RGBA pixels, got {len(pixels)} bytes")
    colour_rows, mask_rows = [], []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        indices, mask_bits = [], 0
        for x in range(SIZE):
            r, g, b, a = pixels[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]
            opaque = a >= 128
            indices.append(nearest((r, g, b)) if opaque else 0)
            mask_bits = mask_bits << 1 | (0 if opaque else 1)
        colour_rows.append(bytes(indices[i] << 4 | indices[i + 1] for i in range(0, SIZE, 2)))
        mask_rows.append(mask_bits.to_bytes(SIZE // 8, "big"))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    colour, mask = b"".join(colour_rows), b"".join(mask_rows)
    # BITMAPINFOHEADER: the height counts the colour image and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(colour) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + image)


main()
