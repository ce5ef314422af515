#!/usr/bin/env python3
"""Helpers of the tour (tests/e2e/tour.sh): where to touch, read from the app's dumps.

  tour_find.py at DUMP TYPE [TAG|-] [TEXT]
      The window point "x y" at the centre of the first node of that type (with that tag
      unless "-", whose text, spaces stripped, matches TEXT, where "*" stands for any characters).
  tour_find.py rows ISSUE.json PAGE N
      A puzzle_script.py template that fills the first N rows of the answer of page PAGE
      (`znum dump` output) that hold a run, one stroke per run, choosing colour buttons.
  tour_find.py pair ISSUE.json PAGE
      "x,y x,y": two side-by-side cells holding the same number 2 on a linked-number page
      (a path of two cells joins them).
"""
import fnmatch
import importlib.util
import json
import os
import sys


def at(argv):
    nodes = json.load(open(argv[0]))["nodes"]
    kind = argv[1]
    tag = None if len(argv) < 3 or argv[2] == "-" else int(argv[2])
    text = argv[3] if len(argv) > 3 else None
    for n in nodes:
        if n["type"] != kind or (tag is not None and n["tag"] != tag):
            continue
        if text is not None:
            t = n.get("text", "")
            if not fnmatch.fnmatchcase(t.strip(), text):
                continue
        print("%d %d" % (round(n["x"] + n["w"] / 2), round(n["y"] + n["h"] / 2)))
        return
    sys.exit("no %s %s %s in %s" % (kind, tag, text or "", argv[0]))


def puzzle_script():
    """puzzle_script.py, beside this file, as a module. It reads its command line when loaded,
    so it is loaded with none (the usage exit that follows is caught) and only its functions
    are used."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "puzzle_script.py")
    spec = importlib.util.spec_from_file_location("puzzle_script", path)
    module = importlib.util.module_from_spec(spec)
    argv, sys.argv = sys.argv, sys.argv[:1]
    try:
        spec.loader.exec_module(module)
    except SystemExit:
        pass
    finally:
        sys.argv = argv
    return module


def rows(argv):
    page = json.load(open(argv[0]))["pages"][int(argv[1]) - 1]
    picture, left = page["picture"], int(argv[2])
    end = 0  # the rows up to the N-th that holds a run
    while left > 0 and end < len(picture):
        if any(v > 0 for v in picture[end]):
            left -= 1
        end += 1
    # The strokes puzzle_script.py's {solve} makes, with the points left as its placeholders.
    script = puzzle_script()
    script.cell_point = lambda geo, x, y: "{c %d %d}" % (x, y)
    script.button_point = lambda geo, tag: "{b %d}" % tag
    print(script.solve_lines(None, {"picture": picture[:end]}, False))


def pair(argv):
    page = json.load(open(argv[0]))["pages"][int(argv[1]) - 1]
    twos = {(x, y) for x, y, n in page["philDots"] if n == 2}
    for x, y in sorted(twos, key=lambda c: (c[1], c[0])):
        for nx, ny in ((x + 1, y), (x, y + 1)):
            if (nx, ny) in twos:
                print("%d,%d %d,%d" % (x, y, nx, ny))
                return
    sys.exit("no two side-by-side 2s on page %s" % argv[1])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    {"at": at, "rows": rows, "pair": pair}.get(sys.argv[1], lambda a: sys.exit(__doc__))(
        sys.argv[2:])


main()
