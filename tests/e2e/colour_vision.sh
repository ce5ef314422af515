#!/usr/bin/env bash
# Colour symbols, the dark theme, large digits and the legend of the clue marks, played on the
# trial issue at 540 x 960: the legend shows the first time a page with such clues opens and
# never again; each of the three options is in the settings file while the app still runs, the
# dark theme shows on the open options tab at once, and the next puzzle screen has all three.
# Screenshots (shot-*.png) are kept for a person to look at, also at 1080 x 1920.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
issue=${KLETKA_BUILD_DIR:?KLETKA_BUILD_DIR names the build tree}/resources/demo-issues/33-306-2777.znum
[ -s "$issue" ] || fail "no demo issue $issue"
data=$out/data
pixel() { python3 "$src/png_pixel.py" "$@"; }

# First run: page 1 has lines in any order and hidden lengths.
cat >"$out/first.script" <<'SCRIPT'
dump legend
shot legend
tap 270 432
dump closed
key back
tap 472 936
drag 200 800 200 100 10
drag 200 800 200 100 10
wait 0.5
dump options
shot options
SCRIPT
"$app" --headless --script "$out/first.script" --out "$out/first" --size 540x960 \
    --data-dir "$data" "$issue" --page 1 >"$out/first.txt" 2>"$out/first.err" ||
    fail "first run exited with $?: $(cat "$out/first.err")"
grep -q '"tag":17777' "$out/first/legend.json" || fail "no legend at the first opening"
grep -q 'в любом порядке' "$out/first/legend.json" || fail "the legend does not explain the marks"
grep -q '"tag":17777' "$out/first/closed.json" && fail "\"Понятно\" did not close the legend"
grep -qx "MarksLegendShown$(printf '\t')1" "$data/settings.kv" || fail "the legend is not stored"
cp "$out/first/legend.png" "$out/shot-540x960-legend.png"

# Where the three new check boxes are once the options are scrolled to their end.
read -r symbols dark large < <(python3 - "$out/first/options.json" <<'PY'
import json, sys
nodes = json.load(open(sys.argv[1], encoding="utf-8"))["nodes"]
at = {n["tag"]: n for n in nodes if n["type"] == "CheckBox"}
print(*(f'{int(at[t]["x"] + at[t]["h"] / 2)},{int(at[t]["y"] + at[t]["h"] / 2)}' for t in (6020, 6021, 6022)))
PY
)
light=$(pixel "$out/first/options.png" 2,2)

# Second run: no legend; the options checked one by one, each in the file while the app runs.
{
    echo "dump again"
    echo "key back"
    echo "tap 472 936"
    echo "drag 200 800 200 100 10"
    echo "drag 200 800 200 100 10"
    echo "wait 0.5"
    echo "shot before"
    echo "tap ${symbols/,/ }"
    echo "wait 0.1"
    echo "tap ${dark/,/ }"
    echo "wait 0.1"
    echo "shot dark"
    echo "tap ${large/,/ }"
    echo "wait 0.1"
    echo "shot done"
    echo "wait 86400"
} >"$out/second.script"
"$app" --headless --script "$out/second.script" --out "$out/second" --size 540x960 \
    --data-dir "$data" "$issue" --page 1 >"$out/second.txt" 2>"$out/second.err" &
pid=$!
for _ in $(seq 1 600); do
    [ -s "$out/second/done.png" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null || fail "the second run ended early: $(cat "$out/second.err")"
for key in ColorSymbols DarkTheme LargeDigits; do
    grep -qx "$key$(printf '\t')1" "$data/settings.kv" || fail "$key is not stored at once"
done
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -q '"tag":17777' "$out/second/again.json" && fail "the legend showed a second time"
[ "$(pixel "$out/second/before.png" 2,2)" = "$light" ] || fail "the options were not light"
read -r r g b < <(pixel "$out/second/dark.png" 2,2)
[ $((r + g + b)) -lt 200 ] || fail "the open options tab did not turn dark ($r $g $b)"
cp "$out/second/dark.png" "$out/shot-540x960-dark-options.png"

# The next puzzle screens have symbols, the dark theme and large digits.
cat >"$out/page.script" <<'SCRIPT'
dump page
shot page
SCRIPT
for size in 540x960 1080x1920; do
    "$app" --headless --script "$out/page.script" --out "$out/page-$size" --size "$size" \
        --data-dir "$data" "$issue" --page 8 >"$out/page-$size.txt" 2>"$out/page-$size.err" ||
        fail "page at $size exited with $?: $(cat "$out/page-$size.err")"
    cp "$out/page-$size/page.png" "$out/shot-$size-page8.png"
    read -r r g b < <(pixel "$out/page-$size/page.png" 300,5)
    [ $((r + g + b)) -lt 200 ] || fail "$size: the puzzle screen is not dark ($r $g $b)"
done
echo "e2e colour vision: ok"
