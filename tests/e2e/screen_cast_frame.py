"""Writes one frame of a PipeWire video stream to stdout as a binary PPM.
Usage: python3 -m tests.e2e.screen_cast_frame NODE_ID (with the stream's
PipeWire in XDG_RUNTIME_DIR). Fails, rather than waits, when no frame
comes within the deadline."""

import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

from tests.e2e.waiting import DEFAULT_TIMEOUT  # noqa: E402


def main(node):
    Gst.init(None)
    pipeline = Gst.parse_launch(f"pipewiresrc path={int(node)} always-copy=true ! videoconvert ! "
                                "video/x-raw,format=RGB ! appsink name=sink max-buffers=1 drop=true")
    sink = pipeline.get_by_name("sink")
    pipeline.set_state(Gst.State.PLAYING)
    try:
        sample = sink.emit("try-pull-sample", int(DEFAULT_TIMEOUT * Gst.SECOND))
        if sample is None:
            error = pipeline.get_bus().pop_filtered(Gst.MessageType.ERROR)
            sys.exit(f"no frame from node {node} in {DEFAULT_TIMEOUT} s"
                     + (f": {error.parse_error()[0].message}" if error else ""))
        caps = sample.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = sample.get_buffer()
        mapped, info = buffer.map(Gst.MapFlags.READ)
        if not mapped:
            sys.exit("the frame could not be read")
        try:
            # Rows may be padded to a stride: each is cut to its pixels.
            stride = len(info.data) // height
            rows = b"".join(bytes(info.data[y * stride:y * stride + width * 3]) for y in range(height))
        finally:
            buffer.unmap(info)
    finally:
        pipeline.set_state(Gst.State.NULL)
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + rows)


if __name__ == "__main__":
    main(sys.argv[1])
