#!/usr/bin/env bash
# The digit way of playing, headless, with "CurType" on: a nonogram opens on the X3 canvas with
# the same layout every time, the digit-0 cells open from the start and without an undo step,
# a stroke on a closed cell opens the run and on an open one closes it, one undo takes a
# stroke back, clearing leaves only the digit-0 cells open, and the work goes to the solution
# file kind "CurType" implies. Screenshots of the page half opened at two window sizes.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=phil_helpers.bash
source "$src/phil_helpers.bash"

picture="$src/../data/puzzles/color/nonny/tree.non"
"$KLETKA_ZNUM" pack "$out/3-3-19.znum" "$picture" --xa3a >/dev/null || fail "cannot pack"
goal=$(grep -v '^$' "$picture.goal")
width=10

labels() {  # dump: the digit labels shown, one "tag text" a line
    grep -o '"type":"Label","tag":1[0-9][0-9][0-9],[^}]*' "$1" |
        sed 's/.*"tag":\([0-9]*\),.*"text":"\([^"]*\)".*/\1 \2/' | sort
}
play() {  # size, name, script lines on standard input
    local data="$out/data-$1"
    mkdir -p "$data"
    [ -e "$data/settings.kv" ] || printf '# kletka settings 1\nCurType\t1\n' >"$data/settings.kv"
    cat >"$out/$2.script"
    "$app" --headless --script "$out/$2.script" --out "$out/$2" --size "$1" --data-dir "$data" \
        "$out/3-3-19.znum" --page 1 >"$out/$2.txt" 2>"$out/$2.err" ||
        fail "$2 exited with $?: $(cat "$out/$2.err")"
}

printf 'dump start\nexpect node ZUBCanvasX3\n' | play 540x960 first
d=$out/first/start.json
colour="#7001" undo="#6001" clear="#6003"
shown=$(labels "$d" | wc -l)
[ "$shown" -gt 0 ] && [ "$shown" -lt 100 ] || fail "$shown of 100 digits shown at the start"
labels "$d" | grep -q " 0$" && fail "a digit 0 shown on a cell that should be open"

{
    echo "dump again"
    echo "tap $undo"
    echo "dump undone"
    echo "tap $colour"
    echo "# Row 0 is all empty cells, closed: the stroke opens it"
    echo "drag $(cell 0 0) $(cell 9 0) 9"
    echo "dump opened"
    echo "# The same row again starts on an open cell: it closes"
    echo "drag $(cell 0 0) $(cell 9 0) 9"
    echo "dump closed"
    echo "tap $undo"
    echo "dump closed_undone"
    echo "tap $undo"
    echo "dump opened_undone"
    echo "drag $(cell 0 9) $(cell 0 5) 4"
    echo "drag $(cell 3 9) $(cell 9 9) 6"
    echo "dump more"
    echo "tap $clear"
    echo "tap $clear"
    echo "dump cleared"
    echo "key back"
} | play 540x960 second
s=$out/second
cmp -s <(labels "$d") <(labels "$s/again.json") || fail "another layout the second time"
cmp -s <(labels "$d") <(labels "$s/undone.json") || fail "undo at the start changed the page"
labels "$s/opened.json" | grep -q '^100[0-9] ' && fail "row 0 not opened"
[ "$(labels "$s/opened.json" | wc -l)" -eq $((shown - 10)) ] || fail "more than row 0 opened"
cmp -s <(labels "$d") <(labels "$s/closed.json") || fail "the second stroke did not close row 0"
cmp -s <(labels "$s/opened.json") <(labels "$s/closed_undone.json") || fail "undo of the close"
cmp -s <(labels "$d") <(labels "$s/opened_undone.json") || fail "undo of the open"
cmp -s <(labels "$d") <(labels "$s/more.json") && fail "the strokes opened nothing"
cmp -s <(labels "$d") <(labels "$s/cleared.json") || fail "clearing left more than the digit-0 cells"
[ -e "$out/data-540x960/3-3-19.zjs" ] || fail "no .zjs solution file with CurType on"
[ ! -e "$out/data-540x960/3-3-19.xjs" ] || fail "an .xjs solution file with CurType on"

# Half opened: the filled cells of the upper rows and a few wrong ones.
for size in 1080x1920 540x960; do
    {
        echo "tap $colour"
        y=0
        while read -r row; do
            if [ $y -lt 6 ]; then
                for ((x = 0; x < width; ++x)); do
                    [ "${row:x:1}" != "." ] && echo "tap $(cell $x $y)"
                done
            fi
            y=$((y + 1))
        done <<<"$goal"
        echo "tap $(cell 0 9)"
        echo "shot half"
    } | play "$size" "half-$size"
    [ -s "$out/half-$size/half.png" ] || fail "$size: no screenshot"
done
echo "e2e X3: ok"
