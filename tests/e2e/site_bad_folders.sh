#!/usr/bin/env bash
# The demo site given folders it cannot use says so in one line and does not start.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
site=${KLETKA_DEMO_SITE:?KLETKA_DEMO_SITE names the demo site}

: >"$out/file"
mkdir -p "$out/issues"
while IFS='|' read -r arguments line; do
    status=0
    # shellcheck disable=SC2086
    "$site" --port 0 $arguments >"$out/stdout" 2>"$out/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$arguments: exit status $status"
    [ ! -s "$out/stdout" ] || fail "$arguments: started: $(cat "$out/stdout")"
    [ "$(cat "$out/stderr")" = "$line" ] || fail "$arguments: said: $(cat "$out/stderr")"
done <<L
--issues $out/none|demo-site: $out/none: not a folder
--issues $out/file|demo-site: $out/file: not a folder
--issues $out/issues --entries $out/file|demo-site: $out/file: cannot be made a folder
--issues $out/issues --entries $out/file/entries|demo-site: $out/file/entries: cannot be made a folder
L
echo "e2e site_bad_folders: ok"
