#!/usr/bin/env bash
# The puzzle screen's view: pinch zoom keeps the cell under the fingers, edge scrolling makes at
# most one step per 0.1 s and none while the finger rests, a corner arrow drags the page, the
# buttons, corner arrows and corner hint lie inside the window. Also writes the screenshots
# people look at: a black-and-white and a colour page at 1080 x 1920 and 540 x 960, before and
# after zooming, and after a stroke with the buttons left and below (shot-*.png in the output
# folder).
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

pack 1-1-9101.znum "$src/../data/puzzles/bw/mikix-nonogram-db/6.non" \
    "$src/../data/puzzles/color/wolter-survey/webpbn-color-00047.xml" --helpful
issue=$out/1-1-9101.znum
field() { py field "$1" "$2"; }
# cell_at DUMP X Y: the cell "cx cy" under a window point
cell_at() {
    python3 -c "import json,math,sys
d=json.load(open('$1'))
c=[n for n in d['nodes'] if 'cellSize' in n][0]
print(math.floor(($2-c['gridX'])/c['cellSize']), math.floor(($3-c['gridY'])/c['cellSize']))"
}

# Screenshots, before and after a pinch at the middle of the grid.
for size in 1080x1920 540x960; do
    for page in 1 2; do
        rm -rf "$out/measure-data-$size"
        measure "$issue" "$page" "$size"
        play "shots-$size-$page" "$out/shots-data" "$issue" "$page" "$size" "shot first
pinch {c 5 5} 150 300 10
shot zoomed"
        cp "$out/shots-$size-$page/first.png" "$out/shot-$size-page$page.png"
        cp "$out/shots-$size-$page/zoomed.png" "$out/shot-$size-page$page-zoomed.png"
    done
done

# The button layer as a person sees it after a stroke, buttons left and below: the corner
# arrows and the corner hint lie wholly inside the window (shot-SIZE-hud-left/below.png).
for size in 1080x1920 540x960; do
    for side in left below; do
        hud=$out/hud-data-$size-$side
        rm -rf "$out/measure-data-$size" "$hud"
        mkdir -p "$out/measure-data-$size" "$hud"
        printf '# kletka settings 1\nBottomButtons\t%d\n' "$([ $side = below ] && echo 1 || echo 0)" |
            tee "$out/measure-data-$size/settings.kv" >"$hud/settings.kv"
        measure "$issue" 1 "$size"
        play "hud-$size-$side" "$hud" "$issue" 1 "$size" "tap {b 7001}
drag {c 1 2} {c 4 2} 4
shot hud
dump hud"
        py hud-inside "$out/hud-$size-$side/hud.json" >"$out/hud-$size-$side.txt" ||
            fail "$size, buttons $side: $(cat "$out/hud-$size-$side.txt")"
        cp "$out/hud-$size-$side/hud.png" "$out/shot-$size-hud-$side.png"
    done
done

# Pinch at cell (15, 9) of the colour page: twice the cell size, the same cell under the
# fingers' midpoint.
size=1080x1920
rm -rf "$out/measure-data-$size"
measure "$issue" 2 "$size"
geo=$out/geo-$size.json
read -r px py_ < <(py expand "$geo" <<<"{c 15 9}")
read -r ax ay < <(py expand "$geo" <<<"{b 7100}")
play zoom "$out/d1" "$issue" 2 "$size" "pinch $px $py_ 200 400 10
dump zoomed
drag $ax $ay $((ax - 200)) $((ay - 100)) 10
dump arrow"
z=$out/zoom/zoomed.json
python3 -c "import sys; a,b=float(sys.argv[1]),float(sys.argv[2]); sys.exit(0 if 1.9 < b/a < 2.1 else 1)" \
    "$(field "$geo" cellSize)" "$(field "$z" cellSize)" || fail "pinch: cell size $(field "$geo" cellSize) -> $(field "$z" cellSize)"
[ "$(cell_at "$z" "$px" "$py_")" = "15 9" ] || fail "pinch: the cell under the fingers moved to $(cell_at "$z" "$px" "$py_")"
# The corner arrow drags the page left by 200 pixels, and springs back.
python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2]) + 200) < 1 else 1)" \
    "$(field "$out/zoom/arrow.json" gridX)" "$(field "$z" gridX)" ||
    fail "arrow: gridX $(field "$z" gridX) -> $(field "$out/zoom/arrow.json" gridX)"
[ "$(py node "$out/zoom/arrow.json" 7100)" = "$(py node "$geo" 7100)" ] || fail "arrow: not back home"

# Edge scrolling, zoomed in: a finger that moves into the right edge zone scrolls one cell
# (32 pixels) at once; resting, nothing; eleven more moves over 0.37 s make at most one step
# per 0.1 s.
y=$(python3 -c "print(round($(field "$z" gridY) + 12.5 * $(field "$z" cellSize)))")
moves=$(for i in $(seq 1 11); do echo "move 1070 $y"; done)
play edge "$out/d2" "$issue" 2 "$size" "pinch $px $py_ 200 400 10
dump e0
down 900 $y
move 1070 $y
dump e1
wait 1
dump e2
$moves
dump e3
up 1070 $y"
gx() { field "$out/edge/$1.json" gridX; }
step() { python3 -c "print(round(float('$(gx "$2")') - float('$(gx "$1")')))"; }
[ "$(step e0 e1)" = -32 ] || fail "edge: first step $(step e0 e1)"
[ "$(step e1 e2)" = 0 ] || fail "edge: steps while resting: $(step e1 e2)"
s3=$(step e2 e3)
[ "$s3" = -96 ] || [ "$s3" = -64 ] || fail "edge: eleven moves made $s3 pixels of steps"
echo "e2e puzzle view: ok"
