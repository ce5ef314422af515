#!/usr/bin/env bash
# Window changes (a phone turning, a desktop window resized) in the real app:
# - the issue menu open on the local tab takes every touch (a tab header beneath does not
#   react); after `resize 960 540` it went with its list, and a tap where "Отмена" was does not
#   end the app;
# - the puzzle screen opened at 540 x 960 and then changed in width, height or both is after
#   each change what a screen opened at the new size shows (with the same buttons): the same
#   cells at the same place, the background over the whole window, the corner arrows and
#   buttons inside. The
#   screenshots after each change are shot-WxH.png in the output folder.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

pack 1-1-9101.znum "$src/../data/puzzles/bw/mikix-nonogram-db/6.non"
issue=$out/1-1-9101.znum

# The menu. At 540 x 960 the issue's row is the second (y 48); the menu's "Отмена" lies 48 above
# the middle (window y 432), where the menu's layer would keep it after the change (y 12).
mkdir -p "$out/menu-data"
cp "$issue" "$out/menu-data/"
cat >"$out/menu.script" <<'S'
down 80 48
wait 1.5
up 80 48
tap 337 936
dump menu
resize 960 540
dump resized
tap 270 12
dump after
S
"$app" --headless --script "$out/menu.script" --out "$out/menu" --size 540x960 --dpi 240 \
    --data-dir "$out/menu-data" >"$out/menu.txt" 2>"$out/menu.err" ||
    fail "the menu run exited with $?: $(tail -3 "$out/menu.err")"
grep -q '"type":"LayerColor","tag":17777' "$out/menu/menu.json" || fail "no menu shown"
grep -q '"type":"TabControl",[^}]*"selected":1' "$out/menu/menu.json" ||
    fail "a tab header reacted under the menu"
grep -q '"tag":17777' "$out/menu/resized.json" && fail "the menu outlived its list"
[ -s "$out/menu/after.json" ] || fail "the run ended before the tap where the menu was"

# The puzzle screen: each size opened afresh, then reached by changes from 540 x 960.
sizes="1080x1920 700x1100 700x800 1080x800 960x540 540x960"
script=""
for size in $sizes; do
    measure "$issue" 1 "$size"
    script+="resize ${size%x*} ${size#*x}
shot shot-$size
dump at-$size
"
done
printf '%s' "$script" >"$out/changes.script"
"$app" --headless --script "$out/changes.script" --out "$out/changes" --size 540x960 --dpi 240 \
    --data-dir "$out/changes-data" "$issue" --page 1 >"$out/changes.txt" 2>"$out/changes.err" ||
    fail "the puzzle run exited with $?: $(tail -3 "$out/changes.err")"
for size in $sizes; do
    cp "$out/changes/shot-$size.png" "$out/shot-$size.png"
    python3 - "$out/geo-$size.json" "$out/changes/at-$size.json" "$size" <<'P' || exit 1
import json, sys
fresh, now = (json.load(open(p))["nodes"] for p in sys.argv[1:3])
w, h = (int(v) for v in sys.argv[3].split("x"))
def canvas(nodes):
    return next(n for n in nodes if "cellSize" in n)
def fail(what):
    sys.exit(f"FAIL: {sys.argv[3]}: {what}")
def button(nodes):
    return next(n["w"] for n in nodes if n.get("tag") == 6001)
a, b = canvas(fresh), canvas(now)
# The button size is chosen at start-up from the window: a screen opened at this size is
# compared only when it has the same buttons.
if button(fresh) == button(now):
    for key in ("cellSize", "gridX", "gridY"):
        if abs(a[key] - b[key]) > 0.05:
            fail(f"{key} {b[key]}, opened at this size {a[key]}")
for n in now:
    if n["type"] == "LayerGradient" and not (
        n["x"] <= 0 and n["y"] <= 0 and n["x"] + n["w"] >= w and n["y"] + n["h"] >= h
    ):
        fail(f"the background does not cover the window: {n}")
    if n["type"] == "DragControl" and not (0 < n["x"] < w and 0 < n["y"] < h):
        fail(f"arrow {n['tag']} at {n['x']},{n['y']}")
    if 6001 <= n.get("tag", -1) <= 7099 and not (
        n["x"] >= 0 and n["y"] >= 0 and n["x"] + n["w"] <= w and n["y"] + n["h"] <= h
    ):
        fail(f"button {n['tag']} outside the window")
P
done
echo "e2e window changes: ok"
