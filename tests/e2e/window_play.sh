#!/usr/bin/env bash
# Played in a real window on a virtual display (Xvfb, input by xdotool), against the demo
# site: the page opens, a left drag with colour 1 fills cells, a right drag crosses others,
# Ctrl+Z takes the right stroke back, Escape saves and returns to the main screen, a second
# Escape ends the app; the saved solution shows the fill and no cross. A second run plays with
# the keys and the mouse's first click (no tool chosen) and leaves by the back button; its page
# is the one the same input makes headless. A third solves a small page without choosing a tool,
# and Enter closes the box that says so. Skipped without Xvfb or xdotool.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
# shellcheck source=site_common.bash
source "$src/site_common.bash"
pack 1-1-9001.znum "Окно" 01.01.24 bw/pynogram/hello.txt
# shellcheck source=puzzle_setup.bash
source "$src/puzzle_setup.bash"

size=540x960
issue=$out/issues/1-1-9001.znum
"$znum" dump "$issue" >"$out/1-1-9001.znum.json" || fail "znum dump"
pack 1-1-9003.znum "$src/../data/puzzles/bw/mikix-nonogram-db/1.non"
small=$out/1-1-9003.znum
start_site
# Where the cells and buttons are: a headless run at the same size and dots per inch, with the
# back button a window shows.
measure "$issue" 1 "$size" --back-button
cp "$out/geo-$size.json" "$out/geo-hello.json"
measure "$small" 1 "$size" --back-button
cp "$out/geo-$size.json" "$out/geo-small.json"

xvfb_pid="" app_pid=""
stop_all() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    stop_demo_site
}
trap stop_all EXIT
# Xvfb picks a free display itself and writes its number: no race with other servers starting.
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 240 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
xvfb_pid=$!
n=""
for _ in $(seq 200); do
    n=$(tr -dc 0-9 <"$out/display" 2>/dev/null || true)
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { xvfb_pid=""; break; }
    n=""
    sleep 0.05
done
[ -n "$n" ] || xvfb_pid=""
[ -n "$xvfb_pid" ] || fail "Xvfb did not start"
export DISPLAY=:$n
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software

# window RUN ISSUE GEO: the app in a window on page 1 of the issue, its data in $out/data-RUN;
# the points of `at` come from the dump GEO
window() {
    data=$out/data-$1
    geo=$3
    mkdir -p "$data"
    # The display's own libraries keep some memory to the end: no leak check for the window run.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        "$app" --size "$size" --data-dir "$data" --site "$site_url" "$2" --page 1 \
        >"$out/$1.txt" 2>"$out/$1.err" &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --pid "$app_pid" | head -1) || fail "no window: $(cat "$out/$1.err")"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y: the window's corner on the screen
    sleep 0.5
}
# ended RUN: the app of the run ends by itself (within 5 s) and well
ended() {
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1: the app did not end"
    wait "$app_pid" || fail "$1: the app exited with $?: $(cat "$out/$1.err")"
    app_pid=""
}

# at POINT: the screen pixels of a point of the puzzle screen (#TAG or cell C R)
at() {
    local px py
    # shellcheck disable=SC2086
    read -r px py <<<"$(py point "$geo" $1)"
    echo "$((X + px)) $((Y + py))"
}
# stroke BUTTON FROM TO: the mouse button held from one point to the other in a few moves
stroke() {
    local from to
    from=$(at "$2") to=$(at "$3")
    read -r x0 y0 <<<"$from"
    read -r x1 y1 <<<"$to"
    xdotool mousemove "$x0" "$y0"
    sleep 0.1
    xdotool mousedown "$1"
    for i in 1 2 3 4; do
        sleep 0.05
        xdotool mousemove $((x0 + (x1 - x0) * i / 4)) $((y0 + (y1 - y0) * i / 4))
    done
    sleep 0.1
    xdotool mouseup "$1"
    sleep 0.2
}
keys() {
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.1
    done
}

window strokes "$issue" "$out/geo-hello.json"
stroke 1 "#7001" "#7001"
stroke 1 "cell 0 0" "cell 3 0"
stroke 3 "cell 0 2" "cell 4 2"
keys ctrl+z
keys Escape
sleep 0.5
keys Escape
ended strokes

r0=$(row "$data" "$issue" 1 0)
[ "${r0:0:4}" = 1111 ] || fail "the left drag did not fill row 0: $r0"
# The same as the left drag alone, played headless: the right stroke is gone.
cells "$data" "$issue" 1 >"$out/window.cells"
play alone "$out/alone-data" "$issue" 1 "$size" "tap #7001
drag cell 0 0 cell 3 0 4
key back"
cells "$out/alone-data" "$issue" 1 >"$out/alone.cells"
cmp -s "$out/window.cells" "$out/alone.cells" ||
    fail "the window's page differs from the left drag alone: $(diff "$out/window.cells" "$out/alone.cells")"

# --- the keys and the first click, then out by the back button
window keys "$issue" "$out/geo-hello.json"
stroke 1 "cell 0 1" "cell 0 1"
keys Right Down space Right
xdotool keydown shift
keys Right Right
xdotool keyup shift
sleep 0.1
keys x ctrl+Right x BackSpace
stroke 1 "#6008" "#6008"
sleep 0.5
# On the main screen one Escape ends the app: the back button left the page.
keys Escape
ended keys
cells "$data" "$issue" 1 >"$out/keys-window.cells"
play keys-headless "$out/keys-data" "$issue" 1 "$size" "ltap cell 0 1
key right
key down
key space
key right
press shift
key right
key right
release shift
key x
key ctrl+right
key x
key backspace
key back"
cells "$out/keys-data" "$issue" 1 >"$out/keys-headless.cells"
cmp -s "$out/keys-window.cells" "$out/keys-headless.cells" ||
    fail "the keys in the window and headless differ: $(diff "$out/keys-window.cells" "$out/keys-headless.cells")"
[ "$(sed -n 3p "$out/keys-window.cells" | cut -c2-4)" = 111 ] ||
    fail "the keys did not fill row 2: $(sed -n 3p "$out/keys-window.cells")"

# --- a small page solved by the mouse alone: Enter closes the box, Escape then leaves
window solved "$small" "$out/geo-small.json"
"$znum" dump "$small" >"$out/small.json" || fail "znum dump"
while read -r cmd a b c d e f; do
    [ "$cmd" = drag ] && stroke 1 "$a $b $c" "$d $e $f"
done < <(py solve "$out/small.json" 1)
sleep 0.3
keys Return Escape
sleep 0.5
keys Escape
ended solved
# Solved: the time file marks the page.
[ -s "$out/data-solved/1-1-9003.zjs" ] || fail "the solved page was not saved"
if grep -q . "$out/solved.err"; then
    fail "the solved run wrote errors: $(cat "$out/solved.err")"
fi
