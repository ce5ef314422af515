#!/usr/bin/env bash
# The options tab at 1080 x 1920, 540 x 960 and turned to 1920 x 1080: captions and boxes inside the window, and the
# list scrolled to its end shows its last row whole. The screenshots are kept for a person to
# look at.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"

run() {  # name, size, dpi, tab x, tab y, drag from y, drag to y
    sed -e "s/TABX/$4/; s/TABY/$5/; s/SCROLLFROM/$6/g; s/SCROLLTO/$7/g" \
        "$src/options_screens.script" >"$out/$1.script"
    "$app" --headless --script "$out/$1.script" --out "$out/$1" --size "$2" --dpi "$3" \
        --data-dir "$out/data_$1" >"$out/$1.txt" 2>"$out/$1.err" ||
        fail "$1 exited with $?: $(cat "$out/$1.err")"
    [ -s "$out/$1/top.png" ] && [ -s "$out/$1/bottom.png" ] || fail "$1: no screenshots"
    python3 "$src/options_geometry.py" "$out/$1/top.json" || fail "$1: the top of the list"
    python3 "$src/options_geometry.py" "$out/$1/bottom.json" --last ||
        fail "$1: the end of the list"
}
run large 1080x1920 240 945 1888 1600 200
run small 540x960 160 472 936 800 100
run turned 1920x1080 240 1680 1048 900 100
for name in small turned; do
    grep -q '"type":"ZUBOptions","tag":2003,[^}]*"percent":100' "$out/$name/bottom.json" ||
        fail "$name: the list did not scroll to its end"
done
echo "e2e options screens: ok"
