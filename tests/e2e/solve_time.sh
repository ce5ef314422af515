#!/usr/bin/env bash
# Solving time, the finished picture, check on demand and progress in the lists, on an issue of
# three pages (hello, 22 x 7): pages 1 and 2 with hints, page 3 without. The time counts only
# while the window has the focus; the success box comes once, with the time; the solved page
# shows no crosses; the check counts three wrong cells and is absent without hints; the page
# list and the issue list show what is solved.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

hello=$src/../data/puzzles/bw/pynogram/hello.txt
pack 1-1-9101.znum "$hello" "$hello" "$hello" --helpful-pages 1,2
issue=$out/1-1-9101.znum
data=$out/data

# Page 1: 30 s without the focus do not count, 40 s with it do; solved with a cross left on
# it. Later strokes that keep it solved show no box.
play solve "$data" "$issue" 1 1080x1920 "focus off
wait 30
expect field #6007 text \"0:00\"
focus on
wait 40
tap #6999
tap cell 1 0
$(solve "$issue" 1)
expect messages 1
dump solved
shot solved
dismiss
shot solved-clean
tap #6999
tap cell 10 3
dump marks
drag cell 3 0 cell 3 0 4
drag cell 3 0 cell 3 0 4
expect messages 1
expect field ZUBCanvasJC clean false
key back
expect node \"Решено 1 из 3\"
expect node #8000
expect no node #8001
shot pages
tap \"Номера\"
expect node \"решено 1 из 3\"
shot issues"
log=$out/solve/messages.log
[ "$(wc -l <"$log")" -eq 1 ] || fail "not one message: $(cat "$log")"
seconds=$(sed -n 's/^Решение завершено\tРешено без ошибок\\nВремя: 0:\([0-9][0-9]\)$/\1/p' "$log")
[ -n "$seconds" ] || fail "the box has no time: $(cat "$log")"
[ "$((10#$seconds))" -ge 40 ] && [ "$((10#$seconds))" -lt 60 ] ||
    fail "the time is 0:$seconds: the focus did not pause it, or it did not count"
grep -q '"type":"ZUBCanvasJC"[^}]*"clean":true' "$out/solve/solved.json" ||
    fail "the solved picture is not clean"
grep -q '"type":"ZUBCanvasJC"[^}]*"crosses":0' "$out/solve/solved.json" ||
    fail "crosses on the solved picture"
grep -q '"type":"ZUBCanvasJC"[^}]*"clean":false' "$out/solve/marks.json" ||
    fail "a tap did not bring the marks back"
grep -q '"type":"ZUBCanvasJC"[^}]*"crosses":[1-9]' "$out/solve/marks.json" ||
    fail "the marks came back without their crosses"

# The files: the time beside the solution, the count of the issue.
times=$data/1-1-9101.zjs.time
[ "$(head -1 "$times")" = "kletka-solving-times 1" ] || fail "time file: $(cat "$times")"
grep -Eq "^0 [45][0-9]{4} solved$" "$times" || fail "time file: $(cat "$times")"
grep -qx "1-1-9101 1 3" "$data/solved.txt" || fail "solved.txt: $(cat "$data/solved.txt")"

# Opened again, the solved page shows its finished picture and no box, its time stopped.
play again "$data" "$issue" 1 540x960 "expect field ZUBCanvasJC clean true
wait 20
expect field #6007 text \"0:$seconds\"
expect messages 0"

# Page 2: three wrong cells (background cells of row 0) are counted and shown for two
# seconds, by the button and by the key; nothing changes on the page.
wrong="tap #7001
tap cell 1 0
tap cell 2 0
tap cell 3 0"
play check "$out/d2" "$issue" 2 540x960 "$wrong
tap #6005
expect node \"Ошибок: 3\"
expect field ZUBCanvasJC wrongShown 3
shot check
wait 2.5
expect no node \"Ошибок: 3\"
expect field ZUBCanvasJC wrongShown -1
key c
expect node \"Ошибок: 3\"
tap #6001
tap #6005
expect node \"Ошибок: 2\"
key back"
play check-ref "$out/d3" "$issue" 2 540x960 "$wrong
tap #6001
key back"
cmp -s <(cells "$out/d2" "$issue" 2) <(cells "$out/d3" "$issue" 2) ||
    fail "the check changed the page or its undo history"
play no-errors "$out/d4" "$issue" 2 540x960 "tap #6005
expect node \"Ошибок нет\""

# Page 3 has no hints: no check, neither the button nor the key.
play no-check "$out/d5" "$issue" 3 540x960 "expect no node #6005
key c
expect no node \"Ошибок нет\"
expect field ZUBCanvasJC wrongShown -1"

# With the setting off the time is not shown.
mkdir -p "$out/d6"
printf '# kletka settings 1\nShowTime\t0\n' >"$out/d6/settings.kv"
play hidden "$out/d6" "$issue" 1 540x960 "expect no node #6007
expect node ZUBCanvasJC"
echo "e2e solve time: ok"
