#!/usr/bin/env bash
# Serves the web app with the demo site on one origin: the site on a free loopback port, the
# app's folder at its root (account demo / demo, to be typed into the options). Prints the
# address and runs until stopped (Ctrl+C).
#   scripts/web-run.sh [WEB-TREE [NATIVE-TREE]]   (default build-web and build)
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
build=${2:-build}
site=$build/tools/demo-site/demo-site
for f in "$site" "$web/web/kletka.wasm" "$web/web/sw.js"; do
    if [ ! -e "$f" ]; then
        echo "$f is not built yet: run 'make web' (and 'make build')" >&2
        exit 1
    fi
done
# shellcheck source=../tests/e2e/demo_site.bash
source tests/e2e/demo_site.bash
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$web/demo-site"
log=$web/demo-site/site.log
if ! start_demo_site "$site" "$build/resources/demo-issues" "$web/demo-site/entries" "$log" "$log" \
    --login demo --password demo --web "$web/web"; then
    echo "$demo_site_error" >&2
    exit 1
fi
echo "$demo_site_url/"
echo "the web app and the demo site (entries in $web/demo-site/entries, log in $log); Ctrl+C stops"
wait "$demo_site_pid"
