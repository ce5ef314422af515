#!/usr/bin/env bash
# The puzzle screen's view: pinch zoom keeps the cell under the fingers, edge scrolling makes at
# most one step per 0.1 s and none while the finger rests, a corner arrow drags the page, the
# buttons, corner arrows and corner hint lie inside the window. Also writes the screenshots
# people look at: a black-and-white and a colour page at 1080 x 1920 and 540 x 960, before and
# after zooming, and after a stroke with the buttons left and below (shot-*.png in the output
# folder); the small window's pages are compared with their references in tests/golden.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

pack 1-1-9101.znum "$src/../data/puzzles/bw/mikix-nonogram-db/6.non" \
    "$src/../data/puzzles/color/wolter-survey/webpbn-color-00047.xml" --helpful
issue=$out/1-1-9101.znum
# geometry DUMP...: the canvas's "gridX gridY cellSize" in each dump, one line each
geometry() {
    python3 - "$@" <<'PY'
import json, sys
for path in sys.argv[1:]:
    c = [n for n in json.load(open(path))["nodes"] if "cellSize" in n][0]
    print(c["gridX"], c["gridY"], c["cellSize"])
PY
}

# Screenshots, before and after a pinch at the middle of the grid.
for size in 1080x1920 540x960; do
    for page in 1 2; do
        play "shots-$size-$page" "$out/shots-data" "$issue" "$page" "$size" "shot first
pinch cell 5 5 150 300 10
shot zoomed"
        cp "$out/shots-$size-$page/first.png" "$out/shot-$size-page$page.png"
        cp "$out/shots-$size-$page/zoomed.png" "$out/shot-$size-page$page-zoomed.png"
    done
done
# The small window's pages, as first shown and zoomed, against their references.
for shot in page1 page1-zoomed page2 page2-zoomed; do
    python3 "$src/png_compare.py" "$out/shot-540x960-$shot.png" \
        "$src/../golden/e2e_puzzle_view_540x960_$shot.png" || fail "screenshot $shot"
done

# The button layer as a person sees it after a stroke, buttons left and below: the corner
# arrows and the corner hint lie wholly inside the window (shot-SIZE-hud-left/below.png).
for size in 1080x1920 540x960; do
    for side in left below; do
        hud=$out/hud-data-$size-$side
        rm -rf "$hud"
        mkdir -p "$hud"
        printf '# kletka settings 1\nBottomButtons\t%d\n' "$([ $side = below ] && echo 1 || echo 0)" \
            >"$hud/settings.kv"
        play "hud-$size-$side" "$hud" "$issue" 1 "$size" "tap #7001
drag cell 1 2 cell 4 2 4
shot hud
dump hud"
        py hud-inside "$out/hud-$size-$side/hud.json" >"$out/hud-$size-$side.txt" ||
            fail "$size, buttons $side: $(cat "$out/hud-$size-$side.txt")"
        cp "$out/hud-$size-$side/hud.png" "$out/shot-$size-hud-$side.png"
    done
done

# Pinch at cell (15, 9) of the colour page: twice the cell size, the same cell under the
# fingers' midpoint. Then the corner arrow drags the page left by 200 pixels, and it springs
# back.
size=1080x1920
play zoom "$out/d1" "$issue" 2 "$size" "dump first
pinch cell 15 9 200 400 10
dump zoomed
drag #7100 by -200 -100 10
dump arrow"
z=$out/zoom
python3 - "$z/first.json" "$z/zoomed.json" "$z/arrow.json" <<'PY' || fail "zoom and arrow"
import json, math, sys
first, zoomed, arrow = (json.load(open(p))["nodes"] for p in sys.argv[1:])
canvas = lambda nodes: [n for n in nodes if "cellSize" in n][0]
a, b, c = canvas(first), canvas(zoomed), canvas(arrow)
assert 1.9 < b["cellSize"] / a["cellSize"] < 2.1, ("pinch: cell size", a["cellSize"], b["cellSize"])
# The fingers' midpoint: the centre of cell (15, 9) as the pinch found it.
px, py = round(a["gridX"] + 15.5 * a["cellSize"]), round(a["gridY"] + 9.5 * a["cellSize"])
under = (math.floor((px - b["gridX"]) / b["cellSize"]), math.floor((py - b["gridY"]) / b["cellSize"]))
assert under == (15, 9), ("pinch: the cell under the fingers moved to", under)
assert abs(c["gridX"] - b["gridX"] + 200) < 1, ("arrow: gridX", b["gridX"], c["gridX"])
home = lambda nodes: [(n["x"], n["y"], n["w"], n["h"]) for n in nodes if n["tag"] == 7100][0]
assert home(arrow) == home(first), ("arrow: not back home", home(first), home(arrow))
PY

# Edge scrolling, zoomed in: a finger that moves into the right edge zone scrolls one cell
# (32 pixels) at once; resting, nothing; eleven more moves over 0.37 s make at most one step
# per 0.1 s.
read -r _ gy cs < <(geometry "$z/zoomed.json")
y=$(awk -v gy="$gy" -v cs="$cs" 'BEGIN { printf "%.0f", gy + 12.5 * cs }')
moves=$(for i in $(seq 1 11); do echo "move 1070 $y"; done)
play edge "$out/d2" "$issue" 2 "$size" "pinch cell 15 9 200 400 10
dump e0
down 900 $y
move 1070 $y
dump e1
wait 1
dump e2
$moves
dump e3
up 1070 $y"
steps=$(geometry "$out/edge/e"{0,1,2,3}.json | awk 'NR > 1 { printf "%s%.0f", sep, $1 - x; sep = " " } { x = $1 }')
read -r s1 s2 s3 <<<"$steps"
[ "$s1" = -32 ] || fail "edge: first step $s1"
[ "$s2" = 0 ] || fail "edge: steps while resting: $s2"
[ "$s3" = -96 ] || [ "$s3" = -64 ] || fail "edge: eleven moves made $s3 pixels of steps"
echo "e2e puzzle view: ok"
