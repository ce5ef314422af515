#!/usr/bin/env bash
# The web app in headless Chromium: tests/web/e2e.sh NATIVE-TREE WEB-TREE OUT-DIR
# Plays the native tour at 540x960 (its scripts and screenshots are the reference), starts the
# demo site serving the web app on a free loopback port (issue 3150 sent two bytes a second), and
# runs e2e.js against it with
# playwright-core installed from the lock file (npm ci).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v chromium >/dev/null || fail "no chromium: run scripts/install-deps.sh --web"

# playwright-core, as the lock file has it, in a folder of the web tree.
modules=$web/web-tests
mkdir -p "$modules"
cp "$here/package.json" "$here/package-lock.json" "$modules/"
if ! cmp -s "$here/package-lock.json" "$modules/node_modules/.package-lock.json.kletka" 2>/dev/null; then
    (cd "$modules" && npm ci --no-audit --no-fund --silent) || fail "npm ci failed"
    cp "$here/package-lock.json" "$modules/node_modules/.package-lock.json.kletka"
fi

# The native tour: the reference scripts and screenshots.
TOUR_SIZES=540x960 KLETKA_ZNUM=$native/tools/znum/znum KLETKA_DEMO_SITE=$native/tools/demo-site/demo-site \
    KLETKA_BUILD_DIR=$native "$here/../e2e/tour.sh" "$native/src/app/kletka" "$here/../e2e" "$out/native" \
    >"$out/native-tour.log" 2>&1 || fail "the native tour failed: $(tail -5 "$out/native-tour.log")"

# shellcheck source=../e2e/demo_site.bash
source "$here/../e2e/demo_site.bash"
mkdir -p "$out/site"
cp "$native"/resources/demo-issues/*.znum "$out/site/"
start_demo_site "$native/tools/demo-site/demo-site" "$out/site" "$out/entries" "$out/site.log" \
    "$out/site.log" --login demo --password demo --slow 3150 --web "$web/web" || fail "$demo_site_error"
NODE_PATH=$modules/node_modules node "$here/e2e.js" "$demo_site_url/" "$out/native" "$out/web" \
    "$out/entries"
