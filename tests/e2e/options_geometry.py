#!/usr/bin/env python3
"""Checks a dump of the options tab: every caption, box and text lies inside the window, and
with --last every row down to the last one has been seen inside the list."""
import json
import sys


def main():
    path, last = sys.argv[1], "--last" in sys.argv[2:]
    dump = json.load(open(path, encoding="utf-8"))
    width = dump["width"]
    nodes = dump["nodes"]
    lists = [n for n in nodes if n["type"] == "ZUBOptions"]
    if len(lists) != 1:
        sys.exit(f"{path}: no options list")
    view = lists[0]
    top, bottom = view["y"], view["y"] + view["h"]
    problems = []
    tagged = []
    for n in nodes:
        if n["type"] not in ("Label", "CheckBox", "EditBox"):
            continue
        y0, y1 = n["y"], n["y"] + n["h"]
        if y1 <= top or y0 >= bottom:
            continue  # scrolled out of the list
        if n["x"] < 0 or n["x"] + n["w"] > width + 0.5:
            problems.append(f"cut off at the side: {n}")
        if n.get("tag", -1) >= 6000 and (y0 < top - 0.5 or y1 > bottom + 0.5):
            continue  # half shown at the list's edge
        if n.get("tag", -1) >= 6000:
            tagged.append(n["tag"])
    if last and 6023 not in tagged:
        problems.append("the last row (tag 6023) is not wholly shown")
    for p in problems:
        print(f"{path}: {p}", file=sys.stderr)
    sys.exit(1 if problems else 0)


main()
