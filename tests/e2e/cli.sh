#!/usr/bin/env bash
# The command lines of the three programs: --help and --version answer on standard output with
# exit 0, bad arguments answer on standard error with exit 2, and a start of the app prints
# nothing on standard error unless debug lines are asked for.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
znum=$KLETKA_ZNUM
site=$KLETKA_DEMO_SITE

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KLETKA_BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the CMake cache"
checkout=''
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 && checkout=1
# What --version prints: the name, the project's version and, in a checkout, the commit the
# build was made from (checked to be one of the checkout's below; HEAD may have moved since).
version_line() {
    local re="^$1 ${version//./\\.}"
    [ -z "$checkout" ] || re+=" \\(git [0-9a-f]{10}(-dirty)?\\)"
    echo "$re\$"
}

# An issue of one page for the commands that take one.
"$znum" pack "$out/1-1-9.znum" "$src/../data/puzzles/bw/jwilk-nonogram/data000.nin" >/dev/null ||
    fail "znum pack of the test issue"
issue="--data-dir $out/page-data $out/1-1-9.znum"

# program | arguments | exit code | standard output (extended regex, '-' empty) | standard error
cases=(
    "$app|--help|0|^usage: kletka .*--headless.*--version|-"
    "$app|--version|0|$(version_line kletka)|-"
    "$app|--bogus|2|-|unknown argument --bogus"
    "$znum|--help|0|^usage: znum COMMAND.*znum info FILE.*znum --version|-"
    "$znum|--version|0|$(version_line znum)|-"
    "$znum||2|-|^usage: znum COMMAND"
    "$site|--help|0|^usage: demo-site .*--port N.*--version|-"
    "$site|--version|0|$(version_line demo-site)|-"
    "$site|--port|2|-|^usage: demo-site"
    "$app|$issue --page 2|1|-|1-1-9.znum: no page 2 \\(the issue has 1\\)"
    "$app|$issue --page 99999999999|1|-|1-1-9.znum: no page 99999999999 \\(the issue has 1\\)"
    "$app|$issue --page 99999999999999999999999|1|-|: no page 99999999999999999999999$"
    "$app|$issue --page 0|1|-|: no page 0$"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r program args want_rc want_out want_err <<<"$c"
    n=$((n + 1))
    name="$(basename "$program") $args"
    set +e
    # shellcheck disable=SC2086
    "$program" $args >"$out/$n.out" 2>"$out/$n.err"
    rc=$?
    set -e
    [ "$rc" -eq "$want_rc" ] || fail "$name: exit $rc, not $want_rc"
    for stream in out err; do
        want=$want_out
        [ $stream = err ] && want=$want_err
        if [ "$want" = - ]; then
            [ ! -s "$out/$n.$stream" ] || fail "$name: std$stream not empty: $(cat "$out/$n.$stream")"
        else
            paste -sd ' ' "$out/$n.$stream" | grep -Eq "$want" ||
                fail "$name: std$stream does not match '$want': $(cat "$out/$n.$stream")"
        fi
    done
done
if [ -n "$checkout" ]; then
    built=$("$app" --version | sed -n 's/.*(git \([0-9a-f]*\).*/\1/p')
    git -C "$src" cat-file -e "$built^{commit}" 2>/dev/null ||
        fail "kletka --version names $built, which is no commit of this checkout"
fi

# The hint level read from the settings makes no data folder where the app has made none.
mkdir -p "$out/home"
env -u XDG_DATA_HOME HOME="$out/home" "$znum" hint "$out/1-1-9.znum" >/dev/null ||
    fail "znum hint without --level failed"
[ -z "$(ls -A "$out/home")" ] || fail "znum hint made $(find "$out/home" -mindepth 1 | head -n 1)"

# A start: silent on standard error by default; --verbose or KLETKA_DEBUG=1 shows the debug
# line of the start-up.
printf 'shot main\n' >"$out/start.script"
start() {  # name, then env assignments and app arguments
    local name=$1
    shift
    env "$@" --headless --script "$out/start.script" --out "$out/$name" \
        --data-dir "$out/data" >/dev/null 2>"$out/$name.err" ||
        fail "start $name failed: $(cat "$out/$name.err")"
    [ -s "$out/$name/main.png" ] || fail "start $name drew nothing"
}
start quiet -u KLETKA_DEBUG "$app"
[ ! -s "$out/quiet.err" ] || fail "a start printed on standard error: $(cat "$out/quiet.err")"
start zero KLETKA_DEBUG=0 "$app"
[ ! -s "$out/zero.err" ] || fail "KLETKA_DEBUG=0 printed debug lines: $(cat "$out/zero.err")"
start verbose -u KLETKA_DEBUG "$app" --verbose
grep -qx 'D/ZUB: ZUB_init' "$out/verbose.err" || fail "--verbose: no debug line"
start debug KLETKA_DEBUG=1 "$app"
grep -qx 'D/ZUB: ZUB_init' "$out/debug.err" || fail "KLETKA_DEBUG=1: no debug line"

# The same in a window, on a virtual display: the app runs until it is stopped. The stop ends
# it normally, so a sanitizer build's leak check would report the display libraries' own
# allocations: the headless runs above check leaks, this one only what the app prints.
command -v xvfb-run >/dev/null || fail "xvfb-run is missing: run scripts/install-deps.sh"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a -s '-screen 0 640x1000x24' bash -c '
    env -u KLETKA_DEBUG "$1" --data-dir "$2/window-data" 2>"$2/window.err" &
    app=$!
    sleep 3
    kill -0 "$app" || { wait "$app"; echo "the window ended with $?" >>"$2/window.err"; exit 0; }
    kill "$app"
    wait "$app" || true' _ "$app" "$out"
[ ! -s "$out/window.err" ] || fail "a start in a window printed: $(cat "$out/window.err")"
echo "e2e cli: ok"
