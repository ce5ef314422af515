#!/usr/bin/env bash
# The next puzzle screen follows a setting changed on the options tab in the same run: with
# "Кнопки снизу (по умолчанию - слева)" checked, the buttons stand along the bottom edge instead
# of up the left edge (1080 x 1920, button size 64).
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
znum=${KLETKA_ZNUM:?KLETKA_ZNUM names the built znum}

issue="$out/1-1-9101.znum"
"$znum" pack "$issue" "$src/../data/puzzles/bw/mikix-nonogram-db/6.non" >/dev/null ||
    fail "znum pack"
"$app" --headless --script "$src/options_puzzle.script" --out "$out/run" --size 1080x1920 \
    --dpi 240 --data-dir "$out/data" "$issue" --page 1 >"$out/run.txt" 2>"$out/run.err" ||
    fail "script exited with $?: $(cat "$out/run.err")"
grep -qx "BottomButtons$(printf '\t')1" "$out/data/settings.kv" || fail "BottomButtons not stored"
button() {  # dump, tag, x, y
    grep -q "\"type\":\"Button\",\"tag\":$2,[^}]*\"x\":$3,\"y\":$4,\"w\":64,\"h\":64" "$1" ||
        fail "$(basename "$1"): button $2 is not at ($3, $4)"
}
button "$out/run/before.json" 6001 0 1856
button "$out/run/before.json" 6002 0 1792
button "$out/run/after.json" 6001 0 1856
button "$out/run/after.json" 6002 64 1856
button "$out/run/after.json" 6003 128 1856
echo "e2e options puzzle: ok"
