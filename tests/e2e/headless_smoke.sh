#!/usr/bin/env bash
# Plays the smoke script headless and checks what it wrote; then checks that a bad script
# stops at its line with a non-zero exit.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"

"$app" --headless --script "$src/smoke.script" --out "$out/smoke" --size 540x960 --dpi 240 \
    --data-dir "$out/data" >"$out/smoke.txt" || fail "smoke script exited with $?"
for f in start.png resized.png start.json resized.json; do
    [ -s "$out/smoke/$f" ] || fail "missing $f"
done
grep -q "wrote $out/smoke/start.png" "$out/smoke.txt" || fail "screenshots not named"
grep -q '"width":540,"height":960' "$out/smoke/start.json" || fail "start size"
grep -q '"width":400,"height":300' "$out/smoke/resized.json" || fail "resized size"
# PNG header with the window size (width and height at bytes 16..23, big-endian).
size=$(od -An -tx1 -j16 -N8 "$out/smoke/resized.png" | tr -d ' \n')
[ "$size" = "000001900000012c" ] || fail "resized.png is not 400 x 300 ($size)"

set +e
"$app" --headless --script "$src/bad.script" --out "$out/bad" 2>"$out/bad.txt"
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "a bad script exited with 0"
grep -q "line 3: unknown command 'warp'" "$out/bad.txt" || fail "no line number: $(cat "$out/bad.txt")"
[ -s "$out/bad/first.png" ] || fail "lines before the bad one did not run"
[ ! -e "$out/bad/never.png" ] || fail "lines after the bad one ran"

set +e
"$app" --headless --script "$src/smoke.script" 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "--headless without --out exited with $rc"
echo "e2e headless: ok"
