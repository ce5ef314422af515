#!/usr/bin/env bash
# Plays a black-and-white page (hello, 22 x 7, with hints) at 1080 x 1920 through the puzzle
# screen and checks the saved solution after each run: straightened strokes in colour and with
# the cross, erasing, undo of a stroke with its hint dots, clear on a double tap only, pencil
# marks applied in one step, autosave after 20 s and on the back key, the two completion
# messages, and the return to the main screen.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

pack 1-1-9001.znum "$src/../data/puzzles/bw/pynogram/hello.txt" --helpful
issue=$out/1-1-9001.znum
size=1080x1920

# Errors of the command line: nothing is copied.
"$app" --headless --script /dev/null --out "$out/bad" --data-dir "$out/bad-data" "$issue" \
    --page 9 2>"$out/bad.err" && fail "page 9 of a one-page issue was accepted"
[ "$(grep -c "^kletka: " "$out/bad.err")" -eq 1 ] || fail "not a one-line error: $(cat "$out/bad.err")"
[ ! -e "$out/bad-data/1-1-9001.znum" ] || fail "copied for a bad page"
head -c 100 "$issue" >"$out/1-1-9002.znum"
"$app" --headless --script /dev/null --out "$out/bad" --data-dir "$out/bad-data" \
    "$out/1-1-9002.znum" 2>"$out/bad.err" && fail "a cut issue file was accepted"
[ ! -e "$out/bad-data/1-1-9002.znum" ] || fail "a rejected file was copied"

# A slanting stroke in colour 1 becomes row 0, columns 0 to 3; the cross on row 2, 0 to 2; the
# back key saves while the app runs and returns to the main screen. The canvas shows page 1
# with no tool chosen at the start.
data=$out/d1
played_until_saved stroke "$data" "$issue" 1 "$size" "expect field ZUBCanvasJC page 1
expect field ZUBCanvasJC drawValue -2
tap #7001
drag cell 0 0 cell 3 1 6
tap #6999
drag cell 0 2 cell 2 2 6
expect field ZUBCanvasJC drawValue -1
dump tools
key back
expect node ZUBMainHudLayer
expect no node ZUBCanvasJC
expect no node ZUBCanvasHudLayer
dump main"
[ "$(row "$data" "$issue" 1 0 | cut -c1-4)" = 1111 ] || fail "stroke: row 0 is $(row "$data" "$issue" 1 0)"
row "$data" "$issue" 1 1 | cut -c1-4 | grep -qv 1 ||
    fail "stroke: not straightened, row 1 is $(row "$data" "$issue" 1 1)"
[ "$(row "$data" "$issue" 1 2 | cut -c1-3)" = xxx ] || fail "cross: row 2 is $(row "$data" "$issue" 1 2)"

# Erasing: a stroke that starts on the selected colour clears its run, and the colour stays.
play erase "$data" "$issue" 1 "$size" "tap #7001
drag cell 1 0 cell 2 0 4
dump erased
expect field ZUBCanvasJC drawValue 1
drag cell 6 6 cell 6 6 4
key back"
r0=$(row "$data" "$issue" 1 0)
[ "${r0:0:1}" = 1 ] && [ "${r0:3:1}" = 1 ] && [ "${r0:1:1}" != 1 ] && [ "${r0:2:1}" != 1 ] ||
    fail "erase: row 0 is $r0"
[ "$(row "$data" "$issue" 1 6 | cut -c7)" = 1 ] || fail "erase: the next stroke did not paint"

# Undo takes back a stroke with its hint dots: a whole row 3 (its first run 5, so the line
# solver places dots next to it), undone, then one cell elsewhere, gives what that one cell
# alone gives.
play undo "$out/d2" "$issue" 1 "$size" "tap #7001
drag cell 0 3 cell 4 3 4
tap #6001
drag cell 21 6 cell 21 6 4
key back"
play undo-ref "$out/d3" "$issue" 1 "$size" "tap #7001
drag cell 21 6 cell 21 6 4
key back"
play undo-kept "$out/d4" "$issue" 1 "$size" "tap #7001
drag cell 0 3 cell 4 3 4
drag cell 21 6 cell 21 6 4
key back"
cells "$out/d2" "$issue" 1 >"$out/undo.cells"
cells "$out/d3" "$issue" 1 >"$out/undo-ref.cells"
cells "$out/d4" "$issue" 1 >"$out/undo-kept.cells"
cmp -s "$out/undo.cells" "$out/undo-ref.cells" || fail "undo left traces: $(diff "$out/undo.cells" "$out/undo-ref.cells")"
changed=$(diff <(fold -w1 <"$out/undo-kept.cells") <(fold -w1 <"$out/undo-ref.cells") | grep -c '^<' || true)
[ "$changed" -gt 5 ] || fail "the stroke placed no hint dots ($changed cells changed)"

# Clear: a single tap, or clear - redo - clear, keeps the cells; a double tap clears them.
play clear-once "$out/d5" "$issue" 1 "$size" "tap #7001
drag cell 0 0 cell 3 0 4
tap #6003
tap #6002
tap #6003
key back"
[ "$(row "$out/d5" "$issue" 1 0 | cut -c1-4)" = 1111 ] || fail "clear: a single tap cleared"
play clear-twice "$out/d5" "$issue" 1 "$size" "tap #6003
tap #6003
key back"
cells "$out/d5" "$issue" 1 | grep -q '[0-9]' && fail "clear: a double tap left cells"

# Pencil marks: strokes change no cell until the marks are applied, in one undo step.
play marks-open "$out/d6" "$issue" 1 "$size" "tap #6004
tap #7001
drag cell 0 4 cell 3 4 4
key back"
[ -e "$out/d6/1-1-9001.zjs" ] && row "$out/d6" "$issue" 1 4 | cut -c1-4 | grep -q 1 &&
    fail "marks: a pencil stroke changed the page"
play marks-apply "$out/d7" "$issue" 1 "$size" "tap #6004
tap #7001
drag cell 0 4 cell 3 4 4
tap #6004
key back"
[ "$(row "$out/d7" "$issue" 1 4 | cut -c1-4)" = 1111 ] || fail "marks: not applied: $(row "$out/d7" "$issue" 1 4)"
play marks-undo "$out/d8" "$issue" 1 "$size" "tap #6004
tap #7001
drag cell 0 4 cell 3 4 4
tap #6004
tap #6001
drag cell 21 6 cell 21 6 4
key back"
cells "$out/d8" "$issue" 1 >"$out/marks-undo.cells"
cmp -s "$out/marks-undo.cells" "$out/undo-ref.cells" ||
    fail "marks: one undo did not take them back: $(diff "$out/marks-undo.cells" "$out/undo-ref.cells")"

# Autosave: 20 s after a stroke the solution file is written while the app still runs.
played_until_saved autosave "$out/d9" "$issue" 1 "$size" "tap #7001
drag cell 0 0 cell 2 0 4
wait 21"
[ "$(row "$out/d9" "$issue" 1 0 | cut -c1-3)" = 111 ] || fail "autosave: row 0 is $(row "$out/d9" "$issue" 1 0)"

# The whole page by strokes: solved without errors; a page with one wrong cell: the error
# once, however many strokes follow.
play solve "$out/d10" "$issue" 1 "$size" "$(solve "$issue" 1)
dump solved
expect messages 1"
grep -q "^Решение завершено$(printf '\t')Решено без ошибок\\\\nВремя: 0:[0-9][0-9]\$" "$out/solve/messages.log" ||
    fail "solve: $(cat "$out/solve/messages.log")"
play wrong "$out/d11" "$issue" 1 "$size" "$(solve "$issue" 1 --wrong)
dismiss
drag cell 21 6 cell 21 6 4
drag cell 21 6 cell 21 6 4
expect message \"Решение завершено\" \"Ошибка в решении!\"
expect messages 1"
echo "e2e puzzle play: ok"
