#!/usr/bin/env bash
# The profile check and the plain form: with "Email" empty the send button opens the options tab
# with its message and the demo site receives nothing; with the profile complete, an issue of
# contest type 3 sends an empty "type" and an issue of type 1 sends "mega", both as plain forms
# without a history file.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=contest_common.bash
source "$src/contest_common.bash"

spec="$out/7-20-1703.znum"
mega="$out/8-21-1801.znum"
pack "$spec" "$puzzles/bw/mikix-nonogram-db/sun.non" "$puzzles/bw/mikix-nonogram-db/kde.non" \
    --konkurs 3 --answer-template 'ЂЂЂЂЂ' --ciphers 0:0,1:0,2:0,3:0,4:0
pack "$mega" "$puzzles/color/nonny/rainbow.non" --konkurs 1 --answer-template 'ЂЂЂ' \
    --ciphers 0:0,1:0,2:0,3:0,4:0
start_site

send_script="tap $send
settle
dump after
shot after"

# "Email" empty: the options tab and the message, nothing sent.
profile "$out/empty" ""
run empty "$out/empty" "$spec" "$send_script"
sed -n 1p "$out/empty/messages.log" | grep -qx "Отправка заявки$(printf '\t')Укажите Ф.И.О, адрес, e-mail, а также логин и пароль, под которыми вы зарегистрированы на сайте" ||
    fail "no profile message: $(cat "$out/empty/messages.log")"
grep -q '"type":"TabHeader","tag":-1,"depth":3,"x":810,"y":1856,"w":270,"h":64,"text":"Настройки","selected":true' \
    "$out/empty/after.json" || fail "the options tab is not shown"
grep -q '"type":"ZUBOptions","tag":2003' "$out/empty/after.json" || fail "options list not shown"
[ -z "$(ls -A "$out/entries")" ] || fail "the site received something: $(ls "$out/entries")"

# Type 3: an empty "type", a plain form, no history file.
profile "$out/full"
run spec "$out/full" "$spec" "$send_script"
sed -n 1p "$out/spec/messages.log" | grep -qx "Отправка заявки$(printf '\t')Заявка принята" ||
    fail "reply: $(cat "$out/spec/messages.log")"
entry="$out/entries/entry-0001.txt"
[ -s "$entry" ] || fail "no entry"
has_field "$entry" type && [ -z "$(field "$entry" type)" ] || fail "type is not empty"
[ "$(field "$entry" number)" = 7 ] || fail "number"
[ "$(field "$entry" a1)" = "" ] && [ "$(field "$entry" a2)" = "" ] || fail "answers"
[ "$(field "$entry" l1)" = 12345 ] || fail "l1: $(field "$entry" l1)"
grep -q '^rt=' "$entry" && fail "a history file went with an issue that is not real-time"
[ ! -e "$out/entries/entry-0001.rt.bin" ] || fail "upload stored"

# Type 1.
run mega "$out/full" "$mega" "$send_script"
entry="$out/entries/entry-0002.txt"
[ -s "$entry" ] || fail "no second entry"
[ "$(field "$entry" type)" = mega ] || fail "type: $(field "$entry" type)"
[ "$(field "$entry" number)" = 8 ] || fail "number"
! has_field "$entry" a2 || fail "a2 for a one-page issue"
echo "e2e contest profile: ok"
