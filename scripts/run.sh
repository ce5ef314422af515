#!/usr/bin/env bash
# Runs the app in a window. Without a display it says so and plays a short headless demo,
# writing screenshots to build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/src/app/kletka
if [ ! -x "$app" ]; then
    echo "the app is not built yet: run 'make run' or 'make build'" >&2
    exit 1
fi

demo() {
    out=build/demo
    rm -rf "$out"
    mkdir -p "$out"
    script="$out/demo.script"
    cat >"$script" <<'SCRIPT'
# The main screen opens on the local issues; then each tab in turn.
shot 01-main
tap 472 936
shot 02-options
tap 337 936
shot 03-site
tap 67 936
wait 1
shot 04-pages
SCRIPT
    "$app" --headless --script "$script" --out "$out" --size 540x960 --data-dir "$out/data" >/dev/null
    echo "screenshots written:"
    ls "$out"/*.png | sed 's/^/  /'
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "no display found: playing a short headless demo instead"
    demo
    exit 0
fi
set +e
"$app" "$@"
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
    echo "the window could not be opened: playing a short headless demo instead"
    demo
    exit 0
fi
exit "$rc"
