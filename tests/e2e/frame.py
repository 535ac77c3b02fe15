"""A frame of a screen cast, and where it differs from another."""


class Frame:
    """An image: an array of rows of RGB pixels."""

    def __init__(self, pixels):
        self.pixels = pixels
        self.height, self.width, _ = pixels.shape

    @classmethod
    def from_ppm(cls, data):
        import numpy
        magic, width, height, depth, pixels = data.split(maxsplit=4)
        if magic != b"P6" or depth != b"255" or len(pixels) != int(width) * int(height) * 3:
            raise ValueError("not a whole binary PPM of 8-bit samples")
        return cls(numpy.frombuffer(pixels, numpy.uint8).reshape(int(height), int(width), 3))

    def changed_from(self, before, tolerance=8):
        """The smallest rectangle (x, y, width, height) holding every pixel
        that differs from before by more than tolerance in a channel (mutter
        dithers its background anew with each frame), or None."""
        import numpy
        if self.pixels.shape != before.pixels.shape:
            raise ValueError("frames of different sizes")
        changed = (numpy.abs(self.pixels.astype(numpy.int16) - before.pixels).max(axis=2) > tolerance)
        rows, columns = numpy.nonzero(changed.any(axis=1))[0], numpy.nonzero(changed.any(axis=0))[0]
        if not len(rows):
            return None
        return (int(columns[0]), int(rows[0]), int(columns[-1] + 1 - columns[0]), int(rows[-1] + 1 - rows[0]))

    def middle_ink(self, tolerance=60, join=8):
        """The columns (start, end) of the ink nearest this frame's middle
        column: columns holding a pixel far from the frame's commonest colour
        in a row mostly of that colour, joined across gaps of fewer than join
        columns (a title bar's caption between its words; its buttons lie
        further off), or None."""
        import numpy
        colours, counts = numpy.unique(self.pixels.reshape(-1, 3), axis=0, return_counts=True)
        background = colours[counts.argmax()].astype(numpy.int16)
        far = numpy.abs(self.pixels.astype(numpy.int16) - background).max(axis=2) > tolerance
        far = far[far.mean(axis=1) < 0.5]  # not the rows of what lies around (the desktop above)
        ink = numpy.nonzero(far.any(axis=0))[0]
        if not len(ink):
            return None
        first = last = int(numpy.abs(ink - self.width // 2).argmin())
        while first > 0 and ink[first] - ink[first - 1] <= join:
            first -= 1
        while last < len(ink) - 1 and ink[last + 1] - ink[last] <= join:
            last += 1
        return int(ink[first]), int(ink[last]) + 1

    def crop(self, x, y, width, height):
        return Frame(self.pixels[y:y + height, x:x + width])

    def png(self):
        """The frame as a PNG file's bytes (8-bit RGB, each row unfiltered)."""
        import struct
        import zlib

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        rows = b"".join(b"\0" + row.tobytes() for row in self.pixels)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))
