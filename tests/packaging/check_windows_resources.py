"""Checks the Windows icon MAINICON and every field of the version record.
Usage: check_windows_resources.py WINDRES SCRIPT.rc WORKDIR
         compiles the script with MinGW's windres and reads the .res;
       check_windows_resources.py --exe PROGRAM.exe OBJDUMP
         reads them back from the executable itself, and checks that it is a
         32-bit x86 GUI program importing only Windows' own DLLs."""

import os
import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "LICENSE"), encoding="utf-8") as license:
    COPYRIGHT_HOLDER = re.search(r"Copyright \(c\) (.*)", license.read()).group(1)
VERSION = os.environ.get("LUDORIA_VERSION", "")  # the build's, as its CTest entry passes it
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}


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


def read_exe(data):
    """The resources of a PE executable, from its resource directory."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    sections = []
    for i in range(sections_count):
        at = optional + optional_size + i * 40
        size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, at + 8)
        sections.append((rva, max(size, raw_size), raw_offset))

    def offset_of(rva):
        for start, size, raw in sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    base = offset_of(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + i * 8)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", data, at)[0]
                name = data[at + 2:at + 2 + length * 2].decode("utf-16-le")
            yield name, target

    resources = []
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                body = data[offset_of(rva):offset_of(rva) + size]
                resources.append({"type": kind, "name": name, "language": language, "data": body})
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
        if sys.argv[1] == "--exe":
            with open(sys.argv[2], "rb") as exe:
                cls.resources = read_exe(exe.read())
            return
        windres, script, workdir = sys.argv[1:4]
        res = os.path.join(workdir, "ludoria.res")
        # The host's C preprocessor: the script needs no Windows headers.
        subprocess.run([windres, "--preprocessor=cpp", "-i", script, "-O", "res", "-o", res],
                       check=True, timeout=120)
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
            "FileVersion": VERSION,
            "InternalName": "Ludoria.exe",
            "LegalCopyright": "Copyright (c) " + COPYRIGHT_HOLDER,  # the holder that LICENSE names
            "LegalTrademarks": "",
            "OriginalFilename": "",
            "ProductName": "Ludoria",
            "ProductVersion": ".".join(VERSION.split(".")[:2]),
            "Comments": "",
        })
        translation = blocks["VarFileInfo"]["children"][0]
        self.assertEqual(translation["key"], "Translation")
        self.assertEqual(struct.unpack("<HH", translation["value"]), (0x0409, 1252))

    def test_manifest(self):
        manifest = self.find(RT_MANIFEST, 1)  # read by Windows when the process is created
        root = ElementTree.fromstring(manifest["data"])
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
              "compat": "urn:schemas-microsoft-com:compatibility.v1",
              "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
              "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
        identity = root.find("v1:assemblyIdentity", ns)
        self.assertEqual(identity.get("version"), VERSION)
        if sys.argv[1] == "--exe":
            self.assertEqual(identity.get("processorArchitecture"), "x86", "the 32-bit program's")
        self.assertEqual({os_.get("Id") for os_ in root.iterfind(".//compat:supportedOS", ns)}, SUPPORTED_OS)
        settings = root.find("v3:application/v3:windowsSettings", ns)
        awareness = [a.strip() for a in settings.find("ws2016:dpiAwareness", ns).text.split(",")]
        self.assertEqual(awareness[0], "PerMonitorV2")
        self.assertEqual(settings.find("ws2005:dpiAware", ns).text.strip(), "true/pm",
                         "the older systems' form, per monitor too")
        controls = [d for d in root.iterfind("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)
                    if d.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual(len(controls), 1)
        self.assertEqual(controls[0].get("version"), "6.0.0.0")
        self.assertEqual(controls[0].get("publicKeyToken"), "6595b64144ccf1df")
        # Started with the user's own rights: no elevation prompt at every start.
        levels = list(root.iterfind("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", ns))
        self.assertEqual(len(levels), 1)
        self.assertEqual((levels[0].get("level"), levels[0].get("uiAccess")), ("asInvoker", "false"))


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "comctl32.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll"}


class WindowsExecutable(unittest.TestCase):
    """The 32-bit program itself: its header and what it imports."""

    def setUp(self):
        if sys.argv[1] != "--exe":
            self.skipTest("only for an executable")
        self.path, self.objdump = sys.argv[2], sys.argv[3]
        with open(self.path, "rb") as exe:
            self.data = exe.read()

    def test_a_32_bit_x86_gui_program(self):
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        self.assertEqual(self.data[pe:pe + 4], b"PE\0\0")
        machine = struct.unpack_from("<H", self.data, pe + 4)[0]
        self.assertEqual(machine, 0x14C, "i386")
        magic = struct.unpack_from("<H", self.data, pe + 24)[0]
        self.assertEqual(magic, 0x10B, "PE32")
        subsystem = struct.unpack_from("<H", self.data, pe + 24 + 68)[0]
        self.assertEqual(subsystem, 2, "the Windows GUI subsystem: no console")

    def test_imports_only_windows_own_dlls(self):
        dump = subprocess.run([self.objdump, "-p", self.path], capture_output=True, text=True,
                              check=True, timeout=120).stdout
        dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                if "DLL Name:" in line}
        self.assertIn("kernel32.dll", dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS, "no C++ runtime, libgcc or winpthread DLL")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
