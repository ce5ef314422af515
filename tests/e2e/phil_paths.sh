#!/usr/bin/env bash
# Drags paths on a small linked-number page headless: a path of 3 between two 3s commits and
# hides both numbers, a drag from a 3 to a 4 commits nothing, the length indicator counts 2 to
# 8 and stays at 9, touching a committed path with the colour button removes it as one undo
# step that undo takes back, the success message comes once after the last path, and the paths survive the back
# key and a restart.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=phil_helpers.bash
source "$src/phil_helpers.bash"

"$KLETKA_ZNUM" pack "$out/1-1-17.znum" "$src/phil_page.xml" --title "Дорожки" >/dev/null ||
    fail "cannot pack the page"
run() {  # name, script; the app on page 1 of the issue
    "$app" --headless --script "$2" --out "$out/$1" --size 540x960 --data-dir "$out/data" \
        "$out/1-1-17.znum" --page 1 >"$out/$1.txt" 2>"$out/$1.err" ||
        fail "$1 exited with $?: $(cat "$out/$1.err")"
}

colour="#7001" undo="#6001" redo="#6002"

{
    echo "# From a 3 down onto the 4: not taken, nothing committed"
    path "0,0 0,1 0,2"
    echo "dump three_to_four"
    echo "# A 3 through one free cell onto the other 3"
    path "0,0 1,0 2,0"
    echo "dump three"
    echo "# The indicator while the 9 is dragged, and past it"
    echo "down $(cell 0 4)"
    echo "move $(cell 1 4)"
    echo "dump len2"
    for x in 2 3 4 5 6 7; do echo "move $(cell $x 4)"; done
    echo "dump len8"
    echo "shot dragging"
    echo "move $(cell 8 4)"
    echo "dump len9"
    echo "move $(cell 8 5)"
    echo "dump len10"
    echo "move $(cell 8 4)"
    echo "up $(cell 8 4)"
    echo "dump nine"
    echo "# With the colour button, a touch on the path of 3 removes it; undo brings it back,"
    echo "# redo removes it again"
    echo "tap $colour"
    echo "tap $(cell 1 0)"
    echo "dump removed"
    echo "tap $colour"
    echo "tap $undo"
    echo "dump undone"
    echo "tap $redo"
    echo "dump redone"
    echo "tap $undo"
    echo "dump undone_again"
    path "0,2 1,2 2,2 3,2"
    path "9,0"
    echo "shot almost"
    path "9,4 9,5"
    echo "dump solved"
    echo "dismiss"
    echo "shot solved"
    echo "key back"
} >"$out/play.script"
run play "$out/play.script"
d=$out/play

visible "$d/three_to_four.json" 2000 3 || fail "the 3 at (0,0) was covered by a drag onto a 4"
visible "$d/three_to_four.json" 2020 4 || fail "the 4 was taken into a path of 3"
grep -q '"pathLength":0' "$d/three_to_four.json" || fail "the path was kept after the finger lifted"
visible "$d/three.json" 2000 3 && fail "the first 3 is still shown after its path"
visible "$d/three.json" 2002 3 && fail "the second 3 is still shown after its path"
visible "$d/three.json" 2009 1 || fail "the 1 went with the path of 3"

indicator() {  # dump, digit
    grep -q "\"type\":\"Label\",\"tag\":2000,\"depth\":3,[^}]*\"text\":\"$2\"" "$d/$1.json" ||
        fail "$1: the indicator does not show $2"
}
indicator len2 2
indicator len8 8
indicator len9 9
indicator len10 9
grep -q '"pathLength":10' "$d/len10.json" || fail "the path did not go past the 9"
visible "$d/nine.json" 2040 9 && fail "the path of 9 was not committed"

visible "$d/removed.json" 2000 3 || fail "removing the path did not bring back its first 3"
visible "$d/removed.json" 2002 3 || fail "removing the path did not bring back its second 3"
visible "$d/removed.json" 2040 9 && fail "removing one path brought back another"
visible "$d/undone.json" 2000 3 && fail "undo did not bring back the removed path"
visible "$d/undone.json" 2040 9 && fail "undo of the removal took back the path of 9"
visible "$d/redone.json" 2000 3 || fail "redo did not remove the path again"
numbers() { grep -o '"type":"Label","tag":20[0-9][0-9],[^}]*' "$1"; }
cmp -s <(numbers "$d/undone.json") <(numbers "$d/undone_again.json") ||
    fail "undo, redo, undo is not undo"

[ "$(grep -c . "$d/messages.log")" -eq 1 ] || fail "not one message: $(cat "$d/messages.log")"
grep -q "^Решение завершено$(printf '\t')Решено без ошибок\\\\nВремя: [0-9]*:[0-9][0-9]\$" "$d/messages.log" ||
    fail "no success message"
grep -q '"messageShown":true' "$d/solved.json" || fail "no message after the last path"

# Saved by the back key: znum reads the five paths back.
[ -s "$out/data/1-1-17.zjs" ] || fail "no solution file"
"$KLETKA_ZNUM" dump "$out/data/1-1-17.znum" --solution "$out/data/1-1-17.zjs" >"$out/dump.json"
grep -q '"paths":\[.*\[\[0,0\],\[1,0\],\[2,0\]\]' "$out/dump.json" ||
    fail "the path of 3 is not saved: $(grep -o '"paths":[^}]*' "$out/dump.json")"
[ "$(grep -o '"paths":\[.*\]\]\]' "$out/dump.json" | grep -o '\]\],\[\[' | wc -l)" -eq 4 ] ||
    fail "not five paths saved: $(grep -o '"paths":[^}]*' "$out/dump.json")"

# A restart shows the page solved: no number left.
printf 'dump again\nshot again\n' >"$out/again.script"
run again "$out/again.script"
grep -q '"type":"Label","tag":20[0-9][0-9],"depth":3' "$out/again/again.json" &&
    fail "numbers shown after the restart"
echo "e2e linked-number paths: ok"
