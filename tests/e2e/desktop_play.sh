#!/usr/bin/env bash
# Desktop play, headless: on a black-and-white page (hello, 22 x 7, with hints) a right-button
# stroke crosses and is one undo step, the middle button and Space with the left move the page
# and change no cell, zooming stops at both limits and Home (or 0) gives the first layout back,
# every key does what its button does, Alt with the arrows moves the page, the cursor cell
# follows the pointer, tooltips come after 0.6 s, and a finger's stroke without a tool makes the
# tool buttons pulse once, while the mouse's first click fills; keyboard play (the cell cursor, Space, Enter, X, Backspace, runs with Shift)
# does what the like strokes and buttons do; Escape and Backspace leave, Enter and Escape close a
# message box; the back button shows when asked, with a first-steps line; on the lists the wheel
# scrolls, the arrows move the focus and Enter opens the row, and no key acts while an edit box
# has the focus; on a linked-number page a right-button stroke removes paths; a first start
# says where issues come from.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

pack 1-1-9001.znum "$src/../data/puzzles/bw/pynogram/hello.txt" --helpful
issue=$out/1-1-9001.znum
size=540x960
measure "$issue" 1 "$size"
geo=$out/geo-$size.json

field() { py field "$out/$1/$2.json" "$3"; }  # run, dump, field
# near A B [TOLERANCE]: the two numbers differ by less than the tolerance (0.05)
near() { awk -v a="$1" -v b="$2" -v t="${3:-0.05}" 'BEGIN { d = a - b; exit !(d < t && -d < t) }'; }
# game RUN TEMPLATE (";" separates lines): a run on page 1 in a data folder of its own, saved by
# the back key at its end
game() {
    play "$1" "$out/data-$1" "$issue" 1 "$size" "$(printf '%s\nkey back' "${2//;/$'\n'}")"
}
saved() { cells "$out/data-$1" "$issue" 1; }
# state RUN: the saved cells, or "unsaved"
state() {
    if [ -e "$out/data-$1/$(basename "$issue" .znum).zjs" ]; then saved "$1"; else echo unsaved; fi
}
# unchanged RUN: the run left the page as it was opened (nothing saved, or the same cells)
unchanged() {
    [ ! -e "$out/data-$1/$(basename "$issue" .znum).zjs" ] || cmp -s <(saved "$1") "$out/untouched.cells"
}

game untouched "tap #7001;drag cell 0 0 cell 0 0 4;tap #6001"
saved untouched >"$out/untouched.cells"

# --- right button: the cross for one stroke, one undo step, the tool kept
game right "tap #7001;rdrag cell 0 2 cell 4 2 4;dump crossed;drag cell 0 0 cell 2 0 4"
[ "$(saved right | sed -n 3p | cut -c1-5)" = xxxxx ] || fail "right stroke: row 2 is $(saved right | sed -n 3p)"
[ "$(saved right | sed -n 1p | cut -c1-3)" = 111 ] || fail "right stroke: the colour was not kept"
[ "$(field right crossed drawValue)" = 1 ] || fail "right stroke: the tool changed"
game right-undo "tap #7001;rdrag cell 0 2 cell 4 2 4;tap #6001"
cmp -s <(saved right-undo) "$out/untouched.cells" || fail "one undo did not take the right stroke back"

# --- moving the page: by the middle button and by Space with the left; no cell changes
moves=(
    "middle|mdrag 270 480 220 510 5"
    "space|press space;drag 270 480 220 510 5;release space"
)
for row in "${moves[@]}"; do
    name=${row%%|*}
    game "move-$name" "tap #7001;key plus;key plus;key plus;dump before;${row#*|};dump after"
    for axis in gridX:-50 gridY:30; do
        a=$(field "move-$name" before "${axis%:*}")
        b=$(field "move-$name" after "${axis%:*}")
        near "$b" "$(awk -v a="$a" -v d="${axis#*:}" 'BEGIN { print a + d }')" ||
            fail "$name: ${axis%:*} went from $a to $b"
    done
    unchanged "move-$name" || fail "$name: moving the page changed cells"
done

# --- zoom limits and the way home
first=$(py field "$geo" cellSize)
most=$(awk 'BEGIN { print 960 < 540 ? 960 / 3 : 540 / 3 }')
plus=$(printf 'key plus;%.0s' $(seq 25))
wheel=$(printf 'wheel 270 480 -1;%.0s' $(seq 40))
game zoom "key plus;dump once;${plus}dump most;key home;dump home;${wheel}dump least;pinch 270 480 300 30 5;dump pinched;key 0;dump zero;pinch 270 480 60 1400 5;dump pinchedin;wheel 100 300 3 ctrl;dump scrolled"
near "$(field zoom once cellSize)" "$(awk -v f="$first" 'BEGIN { print f * 1.25 }')" ||
    fail "+ did not zoom by 1.25: $(field zoom once cellSize)"
# About the window's centre: the grid point under it stays.
near "$(awk -v g="$(py field "$geo" gridX)" 'BEGIN { print 270 - (270 - g) * 1.25 }')" \
    "$(field zoom once gridX)" 0.5 || fail "+ did not zoom about the centre"
zoom_limits=(
    "most|$most"
    "pinchedin|$most"
    "least|$(awk -v f="$first" 'BEGIN { print f / 2 }')"
    "pinched|$(awk -v f="$first" 'BEGIN { print f / 2 }')"
)
for row in "${zoom_limits[@]}"; do
    near "$(field zoom "${row%|*}" cellSize)" "${row#*|}" ||
        fail "${row%|*}: a cell is $(field zoom "${row%|*}" cellSize), not ${row#*|}"
done
for dump in home zero; do
    for f in cellSize gridX gridY; do
        near "$(field zoom $dump $f)" "$(py field "$geo" $f)" ||
            fail "$dump: $f is $(field zoom $dump $f), first $(py field "$geo" $f)"
    done
done
near "$(field zoom scrolled gridY)" \
    "$(awk -v y="$(field zoom pinchedin gridY)" -v c="$most" 'BEGIN { print y + 3 * c }')" ||
    fail "Ctrl+wheel did not scroll the page down three cells"
near "$(field zoom scrolled cellSize)" "$most" || fail "Ctrl+wheel zoomed"

# --- every key against its button: the same saved cells and the same tool
keys=(
    "colour|key 1;drag cell 0 0 cell 3 0 4|tap #7001;drag cell 0 0 cell 3 0 4"
    "cross|key x;drag cell 0 1 cell 3 1 4|tap #6999;drag cell 0 1 cell 3 1 4"
    "again-off|key 1;key 1;drag cell 0 0 cell 3 0 4|tap #7001;tap #7001;drag cell 0 0 cell 3 0 4"
    "undo|key 1;drag cell 0 3 cell 4 3 4;key ctrl+z|tap #7001;drag cell 0 3 cell 4 3 4;tap #6001"
    "redo-y|key 1;drag cell 0 3 cell 4 3 4;key ctrl+z;key ctrl+y|tap #7001;drag cell 0 3 cell 4 3 4;tap #6001;tap #6002"
    "redo-shift|key 1;drag cell 0 3 cell 4 3 4;key ctrl+z;key ctrl+shift+z|tap #7001;drag cell 0 3 cell 4 3 4;tap #6001;tap #6002"
    "pencil|key p;key 1;drag cell 0 0 cell 3 0 4;key p|tap #6004;tap #7001;drag cell 0 0 cell 3 0 4;tap #6004"
    "clear|key 1;drag cell 0 0 cell 3 0 4;key delete;key delete|tap #7001;drag cell 0 0 cell 3 0 4;tap #6003;tap #6003"
    "clear-once|key 1;drag cell 0 0 cell 3 0 4;key delete|tap #7001;drag cell 0 0 cell 3 0 4;tap #6003"
)
# alike A B ROW...: each row "NAME|SCRIPT|SCRIPT" played as runs A-NAME and B-NAME leaves the
# same saved cells and the same tool
alike() {
    local a=$1 b=$2 row name one other
    shift 2
    for row in "$@"; do
        IFS='|' read -r name one other <<<"$row"
        game "$a-$name" "$one;dump end"
        game "$b-$name" "$other;dump end"
        [ "$(state "$a-$name")" = "$(state "$b-$name")" ] ||
            fail "$name: $(diff <(state "$a-$name") <(state "$b-$name"))"
        [ "$(field "$a-$name" end drawValue)" = "$(field "$b-$name" end drawValue)" ] ||
            fail "$name: the tool is $(field "$a-$name" end drawValue), not $(field "$b-$name" end drawValue)"
    done
}
alike key button "${keys[@]}"
cmp -s <(saved key-colour) "$out/untouched.cells" && fail "the keys changed nothing"

# Alt with the arrows moves the page a cell (zoomed in, so that it is free to move).
game arrows "key plus;key plus;key plus;dump before;key alt+left;dump left;key alt+up;dump up;key alt+right;key alt+down;dump back"
c=$(field arrows before cellSize)
near "$(field arrows left gridX)" "$(awk -v x="$(field arrows before gridX)" -v c="$c" 'BEGIN { print x - c }')" ||
    fail "left: gridX $(field arrows before gridX) -> $(field arrows left gridX)"
near "$(field arrows up gridY)" "$(awk -v y="$(field arrows before gridY)" -v c="$c" 'BEGIN { print y - c }')" ||
    fail "up: gridY $(field arrows before gridY) -> $(field arrows up gridY)"
for f in gridX gridY; do
    near "$(field arrows back $f)" "$(field arrows before $f)" || fail "the arrows do not undo each other"
done

# --- the mouse's first click fills; a finger keeps to the tool (the pulse below); keyboard play
# with the cell cursor: each row against the strokes and buttons that do the same
plays=(
    "first-click|ltap cell 2 1|tap #7001;tap cell 2 1"
    "first-drag|ldrag cell 0 0 cell 3 0 4|tap #7001;drag cell 0 0 cell 3 0 4"
    "click-clue|ltap cell -1 0|tap cell -1 0"
    "click-tool|tap #6999;ldrag cell 0 1 cell 3 1 4|tap #6999;drag cell 0 1 cell 3 1 4"
    "space|key right;key right;key right;key space|tap #7001;tap cell 2 0"
    "enter|key down;key down;key enter|tap #7001;tap cell 0 1"
    "space-erases|key 1;key right;key space;key space|tap #7001;tap cell 0 0;tap cell 0 0"
    "ctrl|key down;key ctrl+right;key ctrl+down;key space|tap #7001;tap cell 5 5"
    "edges|key down;key ctrl+left;key ctrl+up;key left;key 1;key space|tap #7001;tap cell 0 0"
    "run|key down;key 1;press shift;key right;key right;key right;release shift|tap #7001;drag cell 0 0 cell 3 0 4"
    "run-straight|key down;key 1;press shift;key right;key right;key down;release shift|tap #7001;drag cell 0 0 cell 2 0 4"
    "run-chord|key down;key 1;key shift+right;key shift+right|tap #7001;drag cell 0 0 cell 1 0 4;drag cell 1 0 cell 2 0 4"
    "run-undo|key down;key 1;press shift;key right;key right;release shift;key ctrl+z|tap #7001;drag cell 0 0 cell 2 0 4;tap #6001"
    "run-erases|key 1;key down;key space;press shift;key right;key right;release shift|tap #7001;tap cell 0 0;drag cell 0 0 cell 2 0 4"
    "run-no-tool|key down;press shift;key down;key down;release shift|tap #7001;drag cell 0 0 cell 0 2 4"
    "cross|key 1;key down;key right;key x|tap #7001;rtap cell 1 0"
    "cross-twice|key 1;key down;key x;key x|tap #7001;rtap cell 0 0;rtap cell 0 0"
    "backspace|key 1;key down;key space;key right;key space;key left;key backspace|tap #7001;tap cell 0 0;tap cell 1 0;tap cell 0 0"
    "pencil|key p;key down;key space;key p|tap #6004;tap #7001;tap cell 0 0;tap #6004"
    "pointer-takes-it|key down;key right;hover cell 5 3;key x|tap #6999"
    "stroke-takes-it|key down;key right;tap #7001;drag cell 3 3 cell 4 3 4;key x|tap #7001;drag cell 3 3 cell 4 3 4;tap #6999"
)
alike play like "${plays[@]}"
grep -q '"tag":7001,[^}]*"selected":true' "$out/play-first-click/end.json" ||
    fail "the first click did not light the colour button"
unchanged play-click-clue || fail "a click on the clues painted"
unchanged play-run-undo || fail "one undo did not take the whole run back"
unchanged play-pointer-takes-it || fail "X crossed a cell the keys no longer showed"

# The cursor: where the keys put it, and the page following it out of view (zoomed in).
game cursor "key right;dump shown;key right;key ctrl+down;dump moved;key ctrl+down;key ctrl+down;dump bottom;key plus;key plus;key plus;key plus;dump zoomed;key ctrl+right;key ctrl+right;key ctrl+right;key ctrl+right;dump far;hover cell 1 1;dump hovered"
cursors=("shown|0 0" "moved|1 5" "bottom|1 6" "far|21 6" "hovered|1 1")
for row in "${cursors[@]}"; do
    got="$(field cursor "${row%|*}" cursorX) $(field cursor "${row%|*}" cursorY)"
    [ "$got" = "${row#*|}" ] || fail "cursor ${row%|*}: $got, not ${row#*|}"
done
read -r gx gy c <<<"$(field cursor far gridX) $(field cursor far gridY) $(field cursor far cellSize)"
awk -v gx="$gx" -v gy="$gy" -v c="$c" 'BEGIN { r = gx + 22 * c; b = gy + 7 * c; exit !(r > 0 && r <= 540 && b <= 960 && gx + 21 * c >= 0) }' ||
    fail "the page did not follow the cursor to cell 21 6: grid at $gx $gy, cells of $c"
[ "$(field cursor zoomed gridX)" != "$gx" ] || fail "the page stayed where it was"

# Backspace and Escape leave when no cursor's cell is cleared; Enter and Escape close a message
# box and go no further.
for k in escape backspace; do
    game "leave-$k" "key $k;dump gone"
    grep -q '"type":"ZUBCanvasJC"' "$out/leave-$k/gone.json" && fail "$k did not leave the page"
done
# A run still held when the page is left is kept.
game leave-held "key down;press shift;key right;key right;key escape"
[ "$(saved leave-held | sed -n 1p | cut -c1-3)" = 111 ] || fail "the held run was lost: $(saved leave-held | sed -n 1p)"
for k in enter escape; do
    game "box-$k" "$(solve "$issue" 1 | tr '\n' ';')dump boxed;key left;key $k;dump closed;key left;dump after"
    grep -q '"type":"MessageBox"' "$out/box-$k/boxed.json" || fail "$k: no message box"
    grep -q '"type":"MessageBox"' "$out/box-$k/closed.json" && fail "$k did not close the box"
    grep -q '"type":"ZUBCanvasJC"' "$out/box-$k/closed.json" || fail "$k left the page"
    # The left arrow under the box went nowhere; the one after it moved the cursor.
    [ "$(field "box-$k" after cursorX)" = $(($(field "box-$k" boxed cursorX) - 1)) ] ||
        fail "$k: the cursor went from $(field "box-$k" boxed cursorX) to $(field "box-$k" after cursorX)"
done

# The back button: none on a phone, shown when asked (as in the window), with its tooltip.
grep -q '"tag":6008' "$geo" && fail "a back button on a phone"
printf 'dump shown\nltap cell 0 0\nhover #6008\nwait 0.7\ndump tip\ntap #6008\ndump left\nkey back\n' >"$out/back.script"
"$app" --headless --back-button --script "$out/back.script" --out "$out/back" --size "$size" \
    --dpi 240 --data-dir "$out/data-back" "$issue" --page 1 >/dev/null 2>"$out/back.err" ||
    fail "back button run: $(cat "$out/back.err")"
grep -q '"tag":6008' "$out/back/shown.json" || fail "no back button when asked"
# The first-steps line of the keys goes with the back button, until the first touch.
grep -q '"tag":6009,[^}]*"text":"Стрелки — курсор' "$out/back/shown.json" || fail "no first-steps line"
grep -q '"tag":6009' "$out/back/tip.json" && fail "the first-steps line stayed after a click"
grep -q '"tag":6009' "$geo" && fail "a first-steps line on a phone"
grep -q '"text":"Назад (Esc)"' "$out/back/tip.json" || fail "no tooltip on the back button"
grep -q '"type":"ZUBCanvasJC"' "$out/back/left.json" && fail "the back button did not leave"
[ -e "$out/data-back/1-1-9001.zjs" ] || fail "the back button did not save"

# --- hover, tooltips, the pulse
game hover "hover cell 5 3;dump on;hover cell 5 -2;dump clues;hover cell 7 4;leave;dump out;drag cell 2 1 cell 4 1 4;dump stroke"
hovered=(
    "on|5 3"
    "clues|-1 -1"
    "out|-1 -1"
    "stroke|4 1"
)
for row in "${hovered[@]}"; do
    got="$(field hover "${row%|*}" cursorX) $(field hover "${row%|*}" cursorY)"
    [ "$got" = "${row#*|}" ] || fail "hover ${row%|*}: the cursor cell is $got, not ${row#*|}"
done
tips=("6001|Отменить" "6002|Повторить" "6003|Очистить" "6004|Карандаш" "6999|Крестик" "7001|Цвет 1")
for row in "${tips[@]}"; do
    game "tip-${row%|*}" "hover #${row%|*};wait 0.5;dump early;wait 0.2;dump shown;tap cell 0 0;dump tapped"
    d=$out/tip-${row%|*}
    grep -q "\"tag\":7200" "$d/early.json" && fail "tooltip ${row%|*} before 0.6 s"
    grep -q "\"type\":\"Label\",[^}]*\"text\":\"${row#*|}\"" "$d/shown.json" ||
        fail "no tooltip ${row#*|} on ${row%|*}"
    grep -q "\"tag\":7200" "$d/tapped.json" && fail "tooltip ${row%|*} stays after a tap"
done
game pulse "drag cell 0 0 cell 3 0 4;wait 0.2;dump pulsing;wait 1;dump rested;drag cell 0 1 cell 2 1 4;wait 0.2;dump again"
width() { py field "$out/pulse/$1.json" w "#$2"; }
[ "$(py field "$geo" drawValue)" = -2 ] || fail "a tool is chosen at the start"
grep -q '"toolPulses":0' "$geo" || fail "the tools pulse at the start"
grep -q '"toolPulses":1' "$out/pulse/pulsing.json" || fail "no pulse after a stroke without a tool"
for tag in 6999 7001; do
    awk -v a="$(width pulsing $tag)" -v b="$(width rested $tag)" 'BEGIN { exit !(a > b * 1.05) }' ||
        fail "button $tag did not pulse: $(width pulsing $tag) vs $(width rested $tag)"
    [ "$(width again $tag)" = "$(width rested $tag)" ] || fail "button $tag pulsed twice"
done
unchanged pulse || fail "a stroke without a tool changed cells"

# Screenshots of the tint under the pointer and of a tooltip, at both sizes.
for s in 540x960 1080x1920; do
    [ -s "$out/geo-$s.json" ] || measure "$issue" 1 "$s"
    play "shots-$s" "$out/data-shots-$s" "$issue" 1 "$s" "hover cell 5 3
wait 0.1
shot tint
hover #6999
wait 0.7
shot tooltip
key back"
    [ -s "$out/shots-$s/tint.png" ] && [ -s "$out/shots-$s/tooltip.png" ] || fail "no screenshots at $s"
    printf 'key right\nkey right\nkey down\nkey shift+right\nshot cursor\nhover #6008\nwait 0.7\nshot back\nkey back\n' >"$out/back-$s.script"
    "$app" --headless --back-button --script "$out/back-$s.script" --out "$out/shots-$s" \
        --size "$s" --dpi 240 --data-dir "$out/data-back-$s" "$issue" --page 1 >/dev/null ||
        fail "no back button screenshot at $s"
done

# --- the lists: wheel, focus, Enter; nothing while an edit box has the focus
pages=()
for i in $(seq 14); do pages+=("$src/../data/puzzles/bw/pynogram/hello.txt"); done
"$znum" pack "$out/1-1-9002.znum" "${pages[@]}" >/dev/null || fail "znum pack 14 pages"
list_run() {  # name, script lines
    printf '%s\n' "$2" >"$out/$1.script"
    "$app" --headless --script "$out/$1.script" --out "$out/$1" --size "$size" --dpi 240 \
        --data-dir "$out/data-$1" "$out/1-1-9002.znum" >"$out/$1.txt" 2>"$out/$1.err" ||
        fail "$1 exited with $?: $(cat "$out/$1.err")"
}
percent() { grep -o "\"type\":\"$2\",[^}]*\"percent\":[0-9.]*" "$out/$1" | sed 's/.*://'; }
list_run lists "dump pages
wheel 270 400 -1
dump pages-down
key down
key down
dump focused
key enter
dump opened
key back
tap 472 944
dump options
wheel 270 400 -1
dump options-down
key down
dump options-focused
tap 180 271
key down
key enter
type 7
dump editing"
[ "$(percent lists/pages.json ZUBPages)" = 0 ] || fail "the page list does not start at the top"
awk -v p="$(percent lists/pages-down.json ZUBPages)" 'BEGIN { exit !(p > 0) }' ||
    fail "the wheel did not scroll the page list"
grep -q '"type":"ZUBPages",[^}]*"focused":[0-9]' "$out/lists/focused.json" || fail "no focused page row"
grep -q '"type":"ZUBCanvasJC"' "$out/lists/opened.json" || fail "Enter did not open the focused page"
awk -v p="$(percent lists/options-down.json ZUBOptions)" 'BEGIN { exit !(p > 0) }' ||
    fail "the wheel did not scroll the options"
grep -q '"type":"ZUBOptions",[^}]*"focused":0' "$out/lists/options-focused.json" ||
    fail "the down arrow did not focus the first option row"
grep -q '"type":"EditBox","tag":6004,[^}]*"text":"247","placeholder":"","editing":true' \
    "$out/lists/editing.json" || fail "keys acted while an edit box had the focus"
grep -q '"type":"ZUBOptions",[^}]*"focused":1' "$out/lists/editing.json" &&
    fail "the arrow moved the focus while an edit box was being edited"

# --- a first start: the empty local tab says where issues come from
printf 'tap 202 944\ndump local\nkey back\n' >"$out/first.script"
"$app" --headless --script "$out/first.script" --out "$out/first" --size "$size" --dpi 240 \
    --data-dir "$out/data-first" >/dev/null 2>"$out/first.err" || fail "first start: $(cat "$out/first.err")"
grep -q '"type":"Label",[^}]*"text":"Номера загружаются на вкладке «На сайте»."' "$out/first/local.json" ||
    fail "the empty local tab gives no hint"

# --- linked numbers: a right-button stroke removes the paths it passes over
# shellcheck source=phil_helpers.bash
source "$src/phil_helpers.bash"
"$znum" pack "$out/1-1-17.znum" "$src/phil_page.xml" >/dev/null || fail "cannot pack the linked-number page"
phil() {
    "$app" --headless --script "$out/$1.script" --out "$out/$1" --size "$size" \
        --data-dir "$out/data-phil" "$out/1-1-17.znum" --page 1 >/dev/null 2>"$out/$1.err" ||
        fail "$1 exited with $?: $(cat "$out/$1.err")"
}
{
    path "0,0 1,0 2,0"
    path "0,2 1,2 2,2 3,2"
    echo "dump drawn"
    echo "rdrag $(cell 1 0) $(cell 1 2) 4"
    echo "dump erased"
    echo "key back"
} >"$out/phil-play.script"
phil phil-play
visible "$out/phil-play/drawn.json" 2000 3 && fail "the path of 3 was not drawn"
for tag in 2000 2002; do
    visible "$out/phil-play/erased.json" $tag 3 || fail "the right stroke left the path of 3 ($tag)"
done
visible "$out/phil-play/erased.json" 2020 4 || fail "the right stroke left the path of 4"
