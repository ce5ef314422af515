#!/usr/bin/env python3
"""Compares a screenshot with its reference in tests/golden, as the C++ golden checks do:
png_compare.py SHOT.png REFERENCE.png. Equal files match at once; otherwise every channel of
every pixel must be within 2. On a mismatch REFERENCE.actual.png is the screenshot and
REFERENCE.diff.png shows the differing pixels in red over the faded reference. A missing
reference fails, unless KLETKA_UPDATE_GOLDEN=1, which writes it."""
import filecmp
import os
import shutil
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from png_pixel import read  # noqa: E402

TOLERANCE = 2


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(name, body):
        return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    shot, ref = sys.argv[1], sys.argv[2]
    stem = ref[:-4]
    if not os.path.exists(ref):
        if os.environ.get("KLETKA_UPDATE_GOLDEN") == "1":
            shutil.copyfile(shot, ref)
            return
        sys.exit(f"{ref}: no reference (KLETKA_UPDATE_GOLDEN=1 writes it)")
    if filecmp.cmp(shot, ref, shallow=False):
        for extra in (stem + ".actual.png", stem + ".diff.png"):
            if os.path.exists(extra):
                os.remove(extra)
        return
    seen, s_step = read(shot)
    want, w_step = read(ref)
    if len(seen) != len(want) or len(seen[0]) // s_step != len(want[0]) // w_step:
        shutil.copyfile(shot, stem + ".actual.png")
        sys.exit(f"{ref}: the screenshot has another size; it is in {stem}.actual.png")
    width, off, diff = len(want[0]) // w_step, 0, []
    for sr, wr in zip(seen, want):
        line = bytearray()
        for x in range(width):
            a, b = sr[x * s_step:x * s_step + 3], wr[x * w_step:x * w_step + 3]
            if max(abs(p - q) for p, q in zip(a, b)) > TOLERANCE:
                off += 1
                line += b"\xff\0\0"
            else:
                line += bytes(v // 4 for v in b)
        diff.append(line)
    if off:
        shutil.copyfile(shot, stem + ".actual.png")
        write_png(stem + ".diff.png", width, len(want), diff)
        sys.exit(f"{ref}: {off} pixels off by more than {TOLERANCE}; "
                 f"see {stem}.actual.png and {stem}.diff.png")


main()
