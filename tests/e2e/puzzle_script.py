#!/usr/bin/env python3
"""What the puzzle end-to-end scripts compute: strokes that solve a page, and the saved cells.

  puzzle_script.py solve ISSUE.json PAGE [--wrong] [--rows N]
      Headless script lines that fill every run of the answer of page PAGE of ISSUE.json
      (`znum dump` output), row by row, one stroke per run, choosing the colour buttons
      (`tap #7001`, `drag cell 0 3 cell 4 3 4`). With --wrong, one wrong cell (a background
      cell filled) comes first; with --rows N, only the rows up to the N-th that holds a run.
  puzzle_script.py cells SOLUTION.json PAGE
      Prints the saved cells of page PAGE of `znum dump --solution` output, one row a line:
      "." undecided, "x" known empty, digits for colours.
  puzzle_script.py pair ISSUE.json PAGE
      "x,y x,y": two side-by-side cells holding the same number 2 on a linked-number page
      (a path of two cells joins them).
  puzzle_script.py field DUMP.json NAME [#TAG]
      One field of the canvas node of a dump (gridX, gridY, cellSize, cursorX, ...), or of
      the node with tag TAG, for the scripts that compute with it.
  puzzle_script.py point DUMP.json #TAG | cell C R
      The window pixels of a node's centre or of a cell's centre: where a real pointer (the
      window test's) is to go.
  puzzle_script.py hud-inside DUMP.json
      Fails, naming them, when any drawn node of the puzzle screen's button layer (buttons,
      corner arrows, corner hint) reaches past the window's edges.
"""
import json
import sys


def page_of(path, number):
    return json.load(open(path))["pages"][int(number) - 1]


def solve_lines(picture, wrong):
    """picture: rows from the top, 0 for the background, else the colour."""
    lines = []
    current = [None]

    def choose(colour):
        if current[0] != colour:
            lines.append("tap #%d" % (7000 + colour))
            current[0] = colour

    if wrong:
        for y, row in enumerate(picture):
            if 0 in row:
                choose(1)
                lines.append("tap cell %d %d" % (row.index(0), y))
                break
    for y, row in enumerate(picture):
        x = 0
        while x < len(row):
            v = row[x]
            if v <= 0:
                x += 1
                continue
            end = x
            while end + 1 < len(row) and row[end + 1] == v:
                end += 1
            choose(v)
            lines.append("drag cell %d %d cell %d %d 4" % (x, y, end, y))
            x = end + 1
    return "\n".join(lines)


def solve(argv):
    picture = page_of(argv[0], argv[1])["picture"]
    options = argv[2:]
    if "--rows" in options:
        left = int(options[options.index("--rows") + 1])
        end = 0  # the rows up to the N-th that holds a run
        while left > 0 and end < len(picture):
            if any(v > 0 for v in picture[end]):
                left -= 1
            end += 1
        picture = picture[:end]
    print(solve_lines(picture, "--wrong" in options))


def cells(argv):
    sol = page_of(argv[0], argv[1]).get("solution") or {}
    for row in sol.get("cells", []):
        print("".join("." if v == 0 else "x" if v < 0 else str(v) for v in row))


def pair(argv):
    twos = {(x, y) for x, y, n in page_of(argv[0], argv[1])["philDots"] if n == 2}
    for x, y in sorted(twos, key=lambda c: (c[1], c[0])):
        for nx, ny in ((x + 1, y), (x, y + 1)):
            if (nx, ny) in twos:
                print("%d,%d %d,%d" % (x, y, nx, ny))
                return
    sys.exit("no two side-by-side 2s on page %s" % argv[1])


def hud_outside(dump):
    """The drawn nodes under the button layer that reach past the window."""
    w, h = dump["width"], dump["height"]
    out, depth = [], None
    for n in dump["nodes"]:
        if depth is not None and n["depth"] <= depth:
            depth = None
        if n["type"] == "ZUBCanvasHudLayer":
            depth = n["depth"]
            continue
        if depth is None or n["w"] <= 0 or n["h"] <= 0 or n.get("text", None) == "":
            continue  # not under the layer, or draws nothing (a button's empty title)
        if n["x"] < 0 or n["y"] < 0 or n["x"] + n["w"] > w or n["y"] + n["h"] > h:
            out.append(n)
    return out


def hud_inside(argv):
    bad = hud_outside(json.load(open(argv[0])))
    for n in bad:
        print("outside the window: %s" % json.dumps(n))
    sys.exit(1 if bad else 0)


def canvas_of(dump):
    for n in dump["nodes"]:
        if "cellSize" in n:
            return n
    sys.exit("no canvas in the dump")


def field(argv):
    dump = json.load(open(argv[0]))
    if len(argv) > 2:
        tag = int(argv[2].lstrip("#"))
        n = next((n for n in dump["nodes"] if n["tag"] == tag), None)
        if n is None:
            sys.exit("no node with tag %d" % tag)
        print(n[argv[1]])
        return
    print(canvas_of(dump)[argv[1]])


def point(argv):
    dump = json.load(open(argv[0]))
    if argv[1] == "cell":
        c = canvas_of(dump)
        s = c["cellSize"]
        x, y = int(argv[2]), int(argv[3])
        print("%d %d" % (round(c["gridX"] + (x + 0.5) * s), round(c["gridY"] + (y + 0.5) * s)))
        return
    tag = int(argv[1].lstrip("#"))
    for n in dump["nodes"]:
        if n["tag"] == tag:
            print("%d %d" % (round(n["x"] + n["w"] / 2), round(n["y"] + n["h"] / 2)))
            return
    sys.exit("no node with tag %d" % tag)


def main():
    commands = {"solve": solve, "cells": cells, "pair": pair, "hud-inside": hud_inside,
                "field": field, "point": point}
    if len(sys.argv) < 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2:])


main()
