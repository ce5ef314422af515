#!/usr/bin/env bash
# Runs the app headless at 1080 x 1920 on an empty private files directory and checks the main
# screen's dumps: the four tab headers with their texts along the bottom edge, the opening tab,
# a tab switch by tap, the rebuild for a turned screen and the back key ending the run.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"

"$app" --headless --verbose --script "$src/main_screen.script" --out "$out/run" --size 1080x1920 \
    --dpi 240 --data-dir "$out/data" >"$out/run.txt" 2>"$out/run.err" ||
    fail "main screen script exited with $?: $(cat "$out/run.err")"
grep -q '^D/ZUB: ZUB_init$' "$out/run.err" || fail "no start-up log line"
[ -s "$out/run/main.png" ] || fail "no screenshot"
[ ! -e "$out/run/never.png" ] || fail "the back key did not end the app"

header() {  # file, x, selected, title
    grep -q "\"type\":\"TabHeader\",\"tag\":-1,\"depth\":3,\"x\":$2,\"y\":1856,\"w\":270,\"h\":64,\"text\":\"$4\",\"selected\":$3" "$1" ||
        fail "$(basename "$1"): no header \"$4\" at x $2 on the bottom edge (selected $3)"
}
header "$out/run/main.json" 0 false "Страницы"
header "$out/run/main.json" 270 true "Номера"
header "$out/run/main.json" 540 false "На сайте"
header "$out/run/main.json" 810 false "Настройки"
[ "$(grep -o '"type":"TabHeader"' "$out/run/main.json" | wc -l)" -eq 4 ] || fail "not four headers"
grep -q '"type":"ZUBFilesLocal","tag":2001' "$out/run/main.json" || fail "local tab not shown"
grep -q '"type":"ZUBOptions"' "$out/run/main.json" && fail "options shown before the tap"

header "$out/run/options.json" 810 true "Настройки"
grep -q '"type":"ZUBOptions","tag":2003' "$out/run/options.json" || fail "options not shown"

grep -q '"width":1920,"height":1080' "$out/run/turned.json" || fail "turned size"
grep -q '"type":"TabHeader","tag":-1,"depth":3,"x":1440,"y":1016,"w":480,"h":64,"text":"Настройки"' \
    "$out/run/turned.json" || fail "headers not rebuilt for the turned screen"
grep -q "^ButtonSize$(printf '\t')64\$" "$out/data/settings.kv" || fail "ButtonSize not stored"
echo "e2e main screen: ok"
