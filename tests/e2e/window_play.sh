#!/usr/bin/env bash
# Played in a real window on a virtual display (Xvfb, input by xdotool), against the demo
# site: the page opens, a left drag with colour 1 fills cells, a right drag crosses others,
# Ctrl+Z takes the right stroke back, Escape saves and returns to the main screen, a second
# Escape ends the app; the saved solution shows the fill and no cross. Skipped without Xvfb or
# xdotool.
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
start_site
# Where the cells and buttons are: a headless run at the same size and dots per inch.
measure "$issue" 1 "$size"

xvfb_pid="" app_pid=""
stop_all() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    stop_demo_site
}
trap stop_all EXIT
for n in $(seq $((300 + $$ % 100)) 499); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -dpi 240 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "Xvfb did not start"
export DISPLAY=:$n
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software

data=$out/data
mkdir -p "$data"
# The display's own libraries keep some memory to the end: no leak check for the window run.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$app" --size "$size" --data-dir "$data" --site "$site_url" "$issue" --page 1 \
    >"$out/app.txt" 2>"$out/app.err" &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --pid "$app_pid" | head -1) || fail "no window: $(cat "$out/app.err")"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y: the window's corner on the screen
sleep 0.5

# at POINT: the screen pixels of a point of the puzzle screen (#TAG or cell C R)
at() {
    local px py
    # shellcheck disable=SC2086
    read -r px py <<<"$(py point "$out/geo-$size.json" $1)"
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
stroke 1 "#7001" "#7001"
stroke 1 "cell 0 0" "cell 3 0"
stroke 3 "cell 0 2" "cell 4 2"
xdotool key ctrl+z
sleep 0.2
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null && fail "the second Escape did not end the app"
wait "$app_pid" || fail "the app exited with $?: $(cat "$out/app.err")"
app_pid=""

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
