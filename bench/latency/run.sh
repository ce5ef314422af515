#!/usr/bin/env bash
# Click-to-pixel latency of the app in a real window: starts a virtual display, and for each
# window size and page runs build/bench/click_latency against the app (and, when asked, against
# the reference nonogram game). See docs/latency-benchmark.md.
set -euo pipefail

usage() {
    cat <<'TEXT'
usage: bench/latency/run.sh [--app PATH] [--bench PATH] [--trials N] [--display :N]
                            [--sizes "WxH ..."] [--reference] [--install-reference]
  --app PATH           the kletka program to measure (default build/src/app/kletka)
  --bench PATH         the measuring program (default build/bench/click_latency)
  --trials N           trials per action (default 30)
  --display :N         the virtual display to start (default :52)
  --sizes "WxH ..."    window sizes (default "540x960 1080x1920 1240x1000")
  --reference          measure the reference game (sgt-puzzles' Pattern) beside the app
  --install-reference  install it with apt-get first, then as --reference
TEXT
}

root=$(cd "$(dirname "$0")/../.." && pwd)
app=$root/build/src/app/kletka
bench=$root/build/bench/click_latency
trials=30
display=:52
sizes="540x960 1080x1920 1240x1000"
reference=0
install=0
while [ $# -gt 0 ]; do
    case $1 in
        --app) app=$2; shift 2 ;;
        --bench) bench=$2; shift 2 ;;
        --trials) trials=$2; shift 2 ;;
        --display) display=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --reference) reference=1; shift ;;
        --install-reference) reference=1; install=1; shift ;;
        -h|--help) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done

issue=$root/build/resources/demo-issues/33-306-2777.znum
# The pages: a small one and a large one, by page number and size in cells.
pages="4:5x10 8:31x18"
reference_game=/usr/games/sgt-pattern

if [ "$install" = 1 ] && [ ! -x "$reference_game" ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends sgt-puzzles >/dev/null
fi
if [ "$reference" = 1 ] && [ ! -x "$reference_game" ]; then
    echo "run.sh: the reference game is not installed (--install-reference installs it)" >&2
    exit 1
fi
for f in "$app" "$bench" "$issue"; do
    [ -e "$f" ] || { echo "run.sh: $f is missing: build the tree first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
number=${display#:}
if [ -e "/tmp/.X11-unix/X$number" ]; then
    echo "run.sh: display $display is taken: choose another with --display" >&2
    exit 1
fi
Xvfb "$display" -screen 0 1280x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
done
export DISPLAY=$display

# The centres of cells (0, 0) and (0, 1) of the puzzle screen in window pixels, from a dump
# of the headless runner at the same size.
cells() {
    local size=$1 page=$2 out=$work/dump
    rm -rf "$out" "$work/data-dump"
    printf 'wait 0.2\ndump grid\n' >"$work/dump.txt"
    "$app" --headless --script "$work/dump.txt" --out "$out" --size "$size" \
        --data-dir "$work/data-dump" "$issue" --page "$page" >/dev/null
    python3 - "$out/grid.json" <<'PY'
import json, sys
def find(n):
    if isinstance(n, dict):
        if "gridX" in n:
            return n
        n = list(n.values())
    if isinstance(n, list):
        for v in n:
            f = find(v)
            if f:
                return f
    return None
g = find(json.load(open(sys.argv[1])))
x, y, s = g["gridX"], g["gridY"], g["cellSize"]
print(int(x + s / 2), int(y + s / 2), int(x + s / 2), int(y + 1.5 * s))
PY
}

echo "median/p90 in ms from the input to the first changed pixel of the cell, $trials trials"
for size in $sizes; do
    for entry in $pages; do
        page=${entry%%:*}
        grid=${entry#*:}
        read -r cx cy nx ny < <(cells "$size" "$page")
        rm -rf "$work/data"
        # The key 1 chooses the first colour, so that a tap fills the cell.
        "$bench" --trials "$trials" --first-key 1 --cell "$cx" "$cy" --next "$nx" "$ny" \
            --label "kletka $size page $page" -- \
            "$app" --size "$size" --data-dir "$work/data" "$issue" --page "$page"
        if [ "$reference" = 1 ]; then
            "$bench" --trials "$trials" --size "$size" --grid 808080 "${grid%x*}" "${grid#*x}" \
                --cell 0 0 --next 0 1 --label "reference $size $grid" -- "$reference_game" "$grid"
        fi
    done
done
