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
# shellcheck source=../tests/e2e/demo_site.bash
source tests/e2e/demo_site.bash
trap 'exit 130' INT
trap 'exit 143' TERM
log=$build/demo-site/site.log
mkdir -p "$build/demo-site"
if ! start_demo_site "$site" "$issues" "$build/demo-site/entries" "$log" "$log" \
    --login demo --password demo; then
    echo "$demo_site_error" >&2
    exit 1
fi
url=$demo_site_url
echo "demo site: $url (entries in $build/demo-site/entries, log in $log)"
echo "to download from its tab \"На сайте\", type the login demo and the password demo in \"Настройки\""

set +e
"$app" "${data_args[@]}" --site "$url" "$@"
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
    stop_demo_site
    echo "the window could not be opened: playing the headless tour instead"
    tour
    exit 0
fi
exit "$rc"
