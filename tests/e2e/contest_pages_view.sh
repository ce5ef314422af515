#!/usr/bin/env bash
# The page list of a real issue: a dozen public puzzles, five of them solved part way in the
# puzzle screen (half the strokes of their answer), shown at 1080 x 1920 and at 540 x 960.
# Checks the rows, their answer boxes lined up at the edge of the picture square, and that the
# strokes were saved; the screenshots are for a person to look at.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=contest_common.bash
source "$src/contest_common.bash"

issue="$out/3-16-2026.znum"
p="$puzzles"
pack "$issue" "$p/bw/mikix-nonogram-db/mouse.non" "$p/color/nonny/rainbow.non" \
    "$p/bw/mikix-nonogram-db/spade.non" "$p/color/nonny/tree.non" "$p/bw/mikix-nonogram-db/sun.non" \
    "$p/color/number-loom/take_two.xml" "$p/bw/mikix-nonogram-db/kde.non" \
    "$p/color/number-loom/look_sharp.xml" "$p/bw/jwilk-nonogram/data031.nin" \
    "$p/color/nonny/test.non" "$p/bw/mikix-nonogram-db/ubuntu.non" "$p/bw/mikix-nonogram-db/16.non" \
    --konkurs 1 --difficulty 3 --answer-template 'ЂЂЂ-ЂЂ' --ciphers 0:0,1:1,2:2,3:3,4:4
"$znum" dump "$issue" >"$out/issue.json" || fail "znum dump"
data="$out/data"
profile "$data"
site_url="http://127.0.0.1:1"

script=""
for page in 1 2 3 4 6; do
    strokes=$(python3 "$src/puzzle_script.py" solve "$out/issue.json" "$page") ||
        fail "strokes of page $page"
    half=$(printf '%s\n' "$strokes" | head -n $(($(printf '%s\n' "$strokes" | wc -l) / 2)))
    script+="tap $(page_row "$page")"$'\n'"$half"$'\n'"key back"$'\n'"wait 1"$'\n'
done
run solve "$data" "$issue" "$script
dump list
shot pages_1080x1920"
grep -q '"type":"ZUBPages","tag":2000' "$out/solve/list.json" || fail "not back on the list"
[ "$(grep -o '"type":"ZUBPageNode"' "$out/solve/list.json" | wc -l)" -ge 7 ] || fail "rows"
# The answer boxes start where the picture square ends.
[ "$(grep -o '"type":"EditBox","tag":600[0-9],"depth":9,"x":232,' "$out/solve/list.json" | wc -l)" -ge 7 ] ||
    fail "answer boxes not lined up"
# The strokes were saved: page 1 (the mouse) has filled cells, which its preview draws.
"$znum" dump "$issue" --solution "$data/3-16-2026.zjs" >"$out/sol.json" || fail "znum dump --solution"
cells=$(python3 "$src/puzzle_script.py" cells "$out/sol.json" 1) || fail "cells of page 1"
[[ "$cells" == *1* ]] || fail "page 1 has no filled cell"
"$app" --headless --script <(printf 'shot pages_540x960\n') --out "$out/small" --size 540x960 \
    --dpi 240 --data-dir "$data" "$issue" >/dev/null 2>"$out/small.err" || fail "small: $(cat "$out/small.err")"
[ -s "$out/small/pages_540x960.png" ] || fail "no small screenshot"
echo "e2e contest pages view: ok"
