# Sourced by the puzzle-screen scripts after run_setup.sh: packs the test issue, runs headless
# scripts on one of its pages and reads back the saved cells (see puzzle_script.py).
znum=${KLETKA_ZNUM:?KLETKA_ZNUM names the built znum}
py() { python3 "$src/puzzle_script.py" "$@"; }

# pack NAME SOURCE...: an issue file in $out/NAME
pack() {
    local name=$1
    shift
    "$znum" pack "$out/$name" "$@" >/dev/null || fail "znum pack $name"
    "$znum" dump "$out/$name" >"$out/$name.json" || fail "znum dump $name"
}

# play RUN DATA ISSUE PAGE SIZE SCRIPT-TEXT: one headless run of the script on a page; its
# output folder is $out/RUN, its script $out/RUN.script.
play() {
    local run=$1 data=$2 issue=$3 page=$4 size=$5 script=$6
    printf '%s\n' "$script" >"$out/$run.script"
    "$app" --headless --script "$out/$run.script" --out "$out/$run" --size "$size" --dpi 240 \
        --data-dir "$data" "$issue" --page "$page" >"$out/$run.txt" 2>"$out/$run.err" ||
        fail "$run exited with $?: $(cat "$out/$run.err")"
}

# measure ISSUE PAGE SIZE [OPTION...]: the dump of the puzzle screen as first shown,
# $out/geo-SIZE.json
measure() {
    local issue=$1 page=$2 size=$3
    shift 3
    rm -rf "$out/measure-$size" "$out/measure-data-$size"
    "$app" --headless --script <(printf 'dump geo\n') --out "$out/measure-$size" --size "$size" \
        --dpi 240 --data-dir "$out/measure-data-$size" "$@" "$issue" --page "$page" \
        >/dev/null 2>"$out/measure-$size.err" || fail "measure $size: $(cat "$out/measure-$size.err")"
    cp "$out/measure-$size/geo.json" "$out/geo-$size.json"
}

# solve ISSUE PAGE [--wrong] [--rows N]: script lines that solve the page (puzzle_script.py)
solve() {
    local issue=$1
    shift
    py solve "$out/$(basename "$issue").json" "$@" || fail "strokes of $(basename "$issue") $*"
}

# cells DATA ISSUE PAGE: the saved cells of the page, one row a line
cells() {
    local data=$1 issue=$2 page=$3 stem
    stem=$(basename "$issue" .znum)
    "$znum" dump "$data/$stem.znum" --solution "$data/$stem.zjs" >"$out/sol.json" ||
        fail "znum dump --solution"
    py cells "$out/sol.json" "$page"
}

# row DATA ISSUE PAGE Y: row Y of the saved cells
row() {
    cells "$1" "$2" "$3" | sed -n "$(($4 + 1))p"
}

# played_until_saved RUN DATA ISSUE PAGE SIZE SCRIPT: like play, but the script ends in a long
# wait; the solution file must appear while the app still runs (a save during the run, not the
# one at its end). The run is then stopped, so checks that matter come before the last dump.
played_until_saved() {
    local run=$1 data=$2 issue=$3 page=$4 size=$5 script=$6 stem pid i
    stem=$(basename "$issue" .znum)
    printf '%s\nwait 86400\n' "$script" >"$out/$run.script"
    "$app" --headless --script "$out/$run.script" --out "$out/$run" --size "$size" --dpi 240 \
        --data-dir "$data" "$issue" --page "$page" >"$out/$run.txt" 2>"$out/$run.err" &
    pid=$!
    # Saved, and every dump the script asks for written (a dump after the save would be lost
    # to the stop otherwise, on a slow machine).
    local dumps
    dumps=$(sed -n 's/^dump \(.*\)$/\1/p' "$out/$run.script")
    for i in $(seq 1 600); do
        if [ -s "$data/$stem.zjs" ]; then
            local name missing=""
            for name in $dumps; do
                [ -s "$out/$run/$name.json" ] || missing=1
            done
            [ -z "$missing" ] && break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || true
        fail "$run: the app ended before the solution file was written: $(cat "$out/$run.err")"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [ -s "$data/$stem.zjs" ] || fail "$run: no solution file while the app ran"
}
