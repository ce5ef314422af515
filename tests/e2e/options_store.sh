#!/usr/bin/env bash
# Changes on the options tab, headless at 1080 x 1920: every change is in the settings file at
# once, the back key first ends an edit box's editing and only then the app, the password never
# appears in a dump, the log or the settings file, and a second run shows every value again.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"

data="$out/data"
mkdir -p "$data"
tab=$(printf '\t')
printf '# kletka settings 1\nIsPods\t0\nPodsM\t0\n' >"$data/settings.kv"

"$app" --headless --script "$src/options_store.script" --out "$out/run" --size 1080x1920 \
    --dpi 240 --data-dir "$data" >"$out/run.txt" 2>"$out/run.err" ||
    fail "options script exited with $?: $(cat "$out/run.err")"
[ -s "$out/run/typed.png" ] || fail "no screenshot"
[ ! -e "$out/run/never.png" ] || fail "the last back key did not end the app"
[ ! -s "$out/run/messages.log" ] || fail "unexpected messages: $(cat "$out/run/messages.log")"

grep -q '"type":"CheckBox","tag":6001,[^}]*"selected":false' "$out/run/shown.json" ||
    fail "IsPods stored as off is not shown unchecked"
stored() {  # key, value
    grep -qx "$1$tab$2" "$data/settings.kv" || fail "$1 is not $2 in the settings file"
}
stored IsPods 1
stored Opt 1
stored PodsM 30
stored Login "Иван Петров"
stored BottomButtons 1
grep -q '"type":"CheckBox","tag":6000,[^}]*"y":78,[^}]*"selected":true' "$out/run/typed.json" ||
    fail "the chosen hint level is not kept by a second tap"
grep -q '"type":"EditBox","tag":6013,[^}]*"text":"Иван Петров","placeholder":"","editing":false' \
    "$out/run/typed.json" || fail "the login box did not end its editing on the back key"
grep -q '"type":"EditBox","tag":6004,[^}]*"text":"30"' "$out/run/typed.json" ||
    fail "the cell size box does not show the number stored"

for f in "$data/settings.kv" "$out/run/typed.json" "$out/run.err" "$out/run.txt"; do
    if grep -q "Тайна" "$f"; then fail "the password shows in $(basename "$f")"; fi
done
grep -q "^Pass.sealed$tab" "$data/settings.kv" || fail "the password is not sealed"
grep -q "^Pass$tab" "$data/settings.kv" && fail "the password is kept in the clear"
grep -q '"type":"EditBox","tag":6014,[^}]*"text":"••••••••"' "$out/run/typed.json" ||
    fail "the password box does not show dots"

# A second run shows every value again.
"$app" --headless --script "$src/options_restart.script" --out "$out/again" --size 1080x1920 \
    --dpi 240 --data-dir "$data" >"$out/again.txt" 2>"$out/again.err" ||
    fail "second run exited with $?: $(cat "$out/again.err")"
again="$out/again/restarted.json"
grep -q '"type":"CheckBox","tag":6001,[^}]*"selected":true' "$again" || fail "IsPods after restart"
grep -q '"type":"CheckBox","tag":6011,[^}]*"selected":true' "$again" ||
    fail "BottomButtons after restart"
grep -q '"type":"CheckBox","tag":6000,[^}]*"y":78,[^}]*"selected":true' "$again" ||
    fail "the hint level after restart"
grep -q '"type":"EditBox","tag":6004,[^}]*"text":"30"' "$again" || fail "PodsM after restart"
grep -q '"type":"EditBox","tag":6013,[^}]*"text":"Иван Петров"' "$again" || fail "Login after restart"
grep -q '"type":"EditBox","tag":6014,[^}]*"text":"••••••••"' "$again" ||
    fail "the password after restart"
if grep -q "Тайна" "$again"; then fail "the password shows in the dump after restart"; fi
echo "e2e options store: ok"
