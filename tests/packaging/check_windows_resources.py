"""Compiles the Windows resource script with MinGW's windres and checks the
compiled .res itself: the icon MAINICON and every field of the version record.
Usage: check_windows_resources.py WINDRES SCRIPT.rc WORKDIR"""

import os
import struct
import subprocess
import sys
import unittest

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def read_id(data, offset):
    """A resource type or name: an ordinal (0xFFFF, n) or a NUL-ended UTF-16 string."""
    if struct.unpack_from("<H", data, offset)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def align(offset):
    return (offset + 3) & ~3


def read_res(path):
    with open(path, "rb") as f:
        data = f.read()
    resources, offset = [], 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, at = read_id(data, offset + 8)
        name, at = read_id(data, at)
        at = align(at)
        _, _, language, _, _ = struct.unpack_from("<IHHII", data, at)
        body = data[offset + header_size:offset + header_size + data_size]
        if data_size:
            resources.append({"type": kind, "name": name, "language": language, "data": body})
        offset = align(offset + header_size + data_size)
    return resources


def read_version_node(data, offset=0):
    """One node of a version record: key, value, children."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key, at = read_id(data, offset + 6)
    at = align(at)
    if value_type == 1:  # text, counted in characters
        value = data[at:at + value_length * 2].decode("utf-16-le").rstrip("\0")
        at = align(at + value_length * 2)
    else:
        value = data[at:at + value_length]
        at = align(at + value_length)
    children = []
    while at < end:
        child, at = read_version_node(data, at)
        children.append(child)
    return {"key": key, "value": value, "children": children}, align(end)


class WindowsResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        windres, script, workdir = sys.argv[1:4]
        res = os.path.join(workdir, "ludoria.res")
        # The host's C preprocessor: the script needs no Windows headers.
        subprocess.run([windres, "--preprocessor=cpp", "-i", script, "-O", "res", "-o", res],
                       check=True)
        cls.resources = read_res(res)

    def find(self, kind, name=None):
        matches = [r for r in self.resources
                   if r["type"] == kind and (name is None or r["name"] == name)]
        self.assertEqual(len(matches), 1, f"resources of type {kind}")
        return matches[0]

    def test_mainicon_is_one_32_pixel_16_colour_image_with_a_mask(self):
        group = self.find(RT_GROUP_ICON, "MAINICON")
        reserved, kind, count = struct.unpack_from("<HHH", group["data"])
        self.assertEqual((kind, count), (1, 1))
        width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group["data"], 6)
        self.assertEqual((width, height, colours, bits), (32, 32, 16, 4))
        icon = self.find(RT_ICON, icon_id)
        header = struct.unpack_from("<IiiHH", icon["data"])
        # The height counts the colour image and the transparency mask.
        self.assertEqual(header, (40, 32, 64, 1, 4))
        colour_bytes, mask_bytes = 32 * 32 // 2, 32 * 32 // 8
        self.assertEqual(len(icon["data"]), 40 + 16 * 4 + colour_bytes + mask_bytes)
        mask = icon["data"][-mask_bytes:]
        self.assertTrue(any(mask) and not all(b == 0xFF for b in mask),
                        "the mask leaves some pixels transparent and some opaque")

    def test_version_record(self):
        version = self.find(RT_VERSION)
        self.assertEqual(version["language"], 0x0409)
        root, _ = read_version_node(version["data"])
        self.assertEqual(root["key"], "VS_VERSION_INFO")
        fixed = struct.unpack("<13I", root["value"])
        signature, _, file_ms, file_ls, product_ms, product_ls, mask, flags, os_, kind, sub = fixed[:11]
        self.assertEqual(signature, 0xFEEF04BD)
        self.assertEqual((file_ms, file_ls, product_ms, product_ls), (0x10000, 0, 0x10000, 0))
        self.assertEqual(flags, 0, "no file flags")
        self.assertEqual(os_, 0x4, "32-bit Windows")
        self.assertEqual(kind, 0x1, "an application")

        blocks = {child["key"]: child for child in root["children"]}
        tables = blocks["StringFileInfo"]["children"]
        self.assertEqual([t["key"] for t in tables], ["040904E4"])  # US English, code page 1252
        strings = {s["key"]: s["value"] for s in tables[0]["children"]}
        self.assertEqual(strings, {
            "CompanyName": "",
            "FileDescription": "Dice rolling program for RPGs.",
            "FileVersion": "1.0.0.0",
            "InternalName": "Ludoria.exe",
            "LegalTrademarks": "",
            "OriginalFilename": "",
            "ProductName": "Ludoria",
            "ProductVersion": "1.0",
            "Comments": "",
        })
        translation = blocks["VarFileInfo"]["children"][0]
        self.assertEqual(translation["key"], "Translation")
        self.assertEqual(struct.unpack("<HH", translation["value"]), (0x0409, 1252))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
