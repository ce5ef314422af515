#!/usr/bin/env bash
# Runs the app in a window against the demo site, which is started here on a free loopback port
# serving the demo issues (account demo / demo, to be typed into the options) and stopped when
# the app ends. The app keeps its files in ${XDG_DATA_HOME:-~/.local/share}/kletka, or in
# KLETKA_DATA_DIR, or where --data-dir says. Extra arguments go to the app.
# Without a display (or when the window cannot open) it plays the headless tour instead, on a
# fresh data directory under build/tour/, and names the screenshots it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KLETKA_BUILD_DIR:-build}
app=$build/src/app/kletka
site=$build/tools/demo-site/demo-site
issues=$build/resources/demo-issues
for f in "$app" "$site" "$build/tools/znum/znum"; do
    if [ ! -x "$f" ]; then
        echo "$f is not built yet: run 'make run' or 'make build'" >&2
        exit 1
    fi
done

tour() {
    local out=$build/tour
    KLETKA_ZNUM=$build/tools/znum/znum KLETKA_DEMO_SITE=$site KLETKA_BUILD_DIR=$build \
        tests/e2e/tour.sh "$app" tests/e2e "$out" >"$build/tour.log" 2>&1 || {
        cat "$build/tour.log" >&2
        echo "the tour failed; its runs are in $out" >&2
        exit 1
    }
    echo "screenshots written:"
    find "$out" -path '*/screens/*.png' | sort -V | sed 's/^/  /'
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display found: playing the headless tour instead"
    tour
    exit 0
fi

# The data directory: --data-dir among the arguments wins, then KLETKA_DATA_DIR.
data_args=()
given=0
for a in "$@"; do
    [ "$a" = --data-dir ] && given=1
done
if [ "$given" = 0 ]; then
    data=${KLETKA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kletka}
    mkdir -p "$data"
    data_args=(--data-dir "$data")
fi

# The demo site, stopped however this script ends.
mkdir -p "$build/demo-site/entries"
log=$build/demo-site/site.log
site_pid=""
stop_site() {
    if [ -n "$site_pid" ]; then
        kill "$site_pid" 2>/dev/null || true
        wait "$site_pid" 2>/dev/null || true
        site_pid=""
    fi
}
trap stop_site EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$site" --port 0 --issues "$issues" --entries "$build/demo-site/entries" \
    --login demo --password demo >"$log" 2>&1 &
site_pid=$!
url=""
for _ in $(seq 1 200); do
    url=$(sed -n 's/^demo-site listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$log")
    [ -n "$url" ] && break
    if ! kill -0 "$site_pid" 2>/dev/null; then
        echo "the demo site did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$url" ]; then
    echo "the demo site printed no address" >&2
    exit 1
fi
echo "demo site: $url (entries in $build/demo-site/entries, log in $log)"
echo "to download from its tab \"На сайте\", type the login demo and the password demo in \"Настройки\""

set +e
"$app" "${data_args[@]}" --site "$url" "$@"
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
    stop_site
    echo "the window could not be opened: playing the headless tour instead"
    tour
    exit 0
fi
exit "$rc"
