#!/usr/bin/env bash
# Undo and redo outlive a restart: moves made in one run of the app are taken back in the next
# with the undo button, and moves undone before a restart are redone after it.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

hello=$src/../data/puzzles/bw/pynogram/hello.txt
pack 1-1-9101.znum "$hello" "$hello"
issue=$out/1-1-9101.znum
data=$out/data
undo="tap #6001" redo="tap #6002"

# first3 RUN: the first three cells of row 0 as saved after RUN.
first3() {
    row "$data" "$issue" 1 0 | cut -c1-3
}

# Three cells filled, the last taken back, the back key saves.
play play "$data" "$issue" 1 540x960 "tap #7001
tap cell 0 0
tap cell 1 0
tap cell 2 0
$undo
key back"
[ "$(first3)" = "11." ] || fail "first run saved $(first3)"
[ -s "$data/1-1-9101.zjs.undo" ] || fail "no undo file beside the solutions"

# A restart: the undo button takes back the second cell, filled in the run before.
play again "$data" "$issue" 1 540x960 "$undo
key back"
[ "$(first3)" = "1.." ] || fail "undo after a restart saved $(first3)"

# Another restart: both undone moves are redone, one of them undone two runs ago.
play redo "$data" "$issue" 1 540x960 "$redo
$redo
key back"
[ "$(first3)" = "111" ] || fail "redo after a restart saved $(first3)"
for run in play again redo; do
    [ ! -s "$out/$run/messages.log" ] || fail "$run: messages: $(cat "$out/$run/messages.log")"
done
"$znum" history "$data/1-1-9101.zjs.undo" | grep -q '<dotcommand x="2" y="0" color="1" back="0" />' ||
    fail "the undo file does not hold the last move"
echo "e2e undo restart: ok"
