#!/usr/bin/env python3
"""Helpers of the puzzle-screen end-to-end scripts.

  puzzle_script.py expand GEO.json [ISSUE.json PAGE] < TEMPLATE > SCRIPT
      Writes a headless script from a template, using the dump GEO.json of the puzzle screen:
        {c X Y}      the window point at the centre of cell (X, Y)
        {b TAG}      the centre of the node with that tag (a button)
        {solve}      strokes that fill every run of the answer of page PAGE of ISSUE.json
                     (`znum dump` output), row by row, choosing the colour buttons
        {solvewrong} the same after one wrong cell (a background cell filled)
  puzzle_script.py cells SOLUTION.json PAGE
      Prints the saved cells of page PAGE of `znum dump --solution` output, one row a line:
      "." undecided, "x" known empty, digits for colours.
  puzzle_script.py field GEO.json NAME
      Prints one field of the canvas node (gridX, gridY, cellSize, drawValue, page).
  puzzle_script.py node GEO.json TAG
      Prints "x y w h" of the node with that tag.
  puzzle_script.py hud-inside DUMP.json
      Fails, naming them, when any drawn node of the puzzle screen's button layer (buttons,
      corner arrows, corner hint) reaches past the window's edges.
"""
import json
import re
import sys


def canvas(geo):
    for n in geo["nodes"]:
        if n["type"].startswith("ZUBCanvas") and "cellSize" in n:
            return n
    sys.exit("no canvas in the dump")


def node(geo, tag):
    for n in geo["nodes"]:
        if n["tag"] == tag:
            return n
    sys.exit("no node with tag %d" % tag)


def cell_point(geo, x, y):
    c = canvas(geo)
    s = c["cellSize"]
    return "%d %d" % (round(c["gridX"] + (x + 0.5) * s), round(c["gridY"] + (y + 0.5) * s))


def button_point(geo, tag):
    n = node(geo, tag)
    return "%d %d" % (round(n["x"] + n["w"] / 2), round(n["y"] + n["h"] / 2))


def solve_lines(geo, page, wrong):
    picture = page["picture"]  # rows from the top
    lines = []
    current = [None]

    def choose(colour):
        if current[0] != colour:
            lines.append("tap " + button_point(geo, 7000 + colour))
            current[0] = colour

    if wrong:
        for y, row in enumerate(picture):
            if 0 in row:
                x = row.index(0)
                choose(1)
                lines.append("tap " + cell_point(geo, x, y))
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
            lines.append("drag %s %s 4" % (cell_point(geo, x, y), cell_point(geo, end, y)))
            x = end + 1
    return "\n".join(lines)


def expand(argv):
    geo = json.load(open(argv[0]))
    page = None
    if len(argv) >= 3:
        page = json.load(open(argv[1]))["pages"][int(argv[2]) - 1]
    text = sys.stdin.read()
    text = re.sub(r"\{c (-?\d+) (-?\d+)\}",
                  lambda m: cell_point(geo, int(m.group(1)), int(m.group(2))), text)
    text = re.sub(r"\{b (\d+)\}", lambda m: button_point(geo, int(m.group(1))), text)
    text = text.replace("{solvewrong}", solve_lines(geo, page, True) if page else "")
    text = text.replace("{solve}", solve_lines(geo, page, False) if page else "")
    sys.stdout.write(text)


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


def cells(argv):
    page = json.load(open(argv[0]))["pages"][int(argv[1]) - 1]
    sol = page.get("solution") or {}
    for row in sol.get("cells", []):
        print("".join("." if v == 0 else "x" if v < 0 else str(v) for v in row))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    cmd, argv = sys.argv[1], sys.argv[2:]
    if cmd == "expand":
        expand(argv)
    elif cmd == "cells":
        cells(argv)
    elif cmd == "field":
        print(canvas(json.load(open(argv[0])))[argv[1]])
    elif cmd == "node":
        n = node(json.load(open(argv[0])), int(argv[1]))
        print("%s %s %s %s" % (n["x"], n["y"], n["w"], n["h"]))
    elif cmd == "hud-inside":
        bad = hud_outside(json.load(open(argv[0])))
        for n in bad:
            print("outside the window: %s" % json.dumps(n))
        sys.exit(1 if bad else 0)
    else:
        sys.exit(__doc__)


main()
