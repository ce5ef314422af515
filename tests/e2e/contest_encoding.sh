#!/usr/bin/env bash
# Texts the site's code page (Windows-1251) cannot carry never leave altered. Answers typed with
# Chinese letters, emoji or Latin letters with marks are refused with a message and not saved;
# a profile that holds such a text (a settings file of an older version) stops the contest
# entry with a message naming the field, and the catalog request with its error shown in place
# of the list; the site receives nothing. A 40-letter answer template is reported when its
# issue is shown, and its answer box takes no more than the 31 characters a record keeps.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=contest_common.bash
source "$src/contest_common.bash"

tab=$(printf '\t')
issue="$out/5-16-1602.znum"
bw="$puzzles/bw/mikix-nonogram-db"
pack "$issue" "$bw/mouse.non" "$bw/spade.non" "$bw/sun.non" "$bw/kde.non" --konkurs 2 \
    --answer-template 'ЂЂ-ЂЂ' --ciphers 0:0,1:0,2:0,3:0 --letters абвг
long_template=$(printf 'Ђ%.0s' $(seq 1 40))
long="$out/5-16-1603.znum"
pack "$long" "$bw/spade.non" --konkurs 2 \
    --answer-template "$long_template" --ciphers 0:0,1:0,2:0,3:0 --letters абвг
start_site

# profile_with DATA KEY VALUE: the reader's profile with one setting replaced.
profile_with() {
    profile "$1"
    sed -i "s/^$2${tab}.*/$2${tab}$3/" "$1/settings.kv"
}

# Typed answers, then the entry with «Müller» as the name.
profile_with "$out/typed" Fio "Müller"
boxes=(EditBox#6000 EditBox#6001 EditBox#6002 EditBox#6003)
send='Button"Отправить заявку на конкурс"'
run typed "$out/typed" "$issue" "tap ${boxes[0]}
type 漢字-漢字
enter
dismiss
tap ${boxes[1]}
type 😀😀-😀😀
enter
dismiss
tap ${boxes[2]}
type äб-вг
enter
dismiss
tap ${boxes[3]}
type аб-вг
enter
dump answered
tap $send
settle
dump sent"
refused="Неверный ответ${tab}В ответе есть знаки, которые нельзя отправить на сайт. Ответ не изменён."
[ "$(grep -cx "$refused" "$out/typed/messages.log")" -eq 3 ] ||
    fail "typed answers not refused: $(cat "$out/typed/messages.log")"
for tag in 6000 6001 6002; do
    grep -q "\"tag\":$tag,.*\"text\":\"\"" "$out/typed/answered.json" || fail "box $tag shows a refused answer"
done
grep -q '"tag":6003,.*"text":"АБ-ВГ"' "$out/typed/answered.json" || fail "«аб-вг» not taken"
# The solution file: page 4's answer, and no other answer.
python3 - "$out/typed/5-16-1602.zjs" <<'PY' || fail "solution file answers"
import sys
data = open(sys.argv[1], "rb").read()
assert data.count("АБ-ВГ".encode("cp1251")) == 1, data
assert b'"W' not in data and b"pdss" not in data
PY
grep -qx "Отправка заявки${tab}Заявка не отправлена: в поле «Ф.И.О.» есть знаки, которые нельзя отправить на сайт. Исправьте его в настройках." \
    "$out/typed/messages.log" || fail "no message for the name: $(cat "$out/typed/messages.log")"
grep -q '"text":"Настройки","selected":true' "$out/typed/sent.json" || fail "the options tab is not shown"

# The catalog with «pässwörd» as the password.
profile_with "$out/catalog" Pass "pässwörd"
run catalog "$out/catalog" "$issue" "tap 675 1888
settle
dump site"
grep -q '"type":"Label",[^}]*"text":"Запрос не отправлен: в нём есть знаки, которые нельзя отправить на сайт."' \
    "$out/catalog/site.json" || fail "no catalog error in place of the list"

# Nothing of either reached the site: its log holds only its port line.
[ -z "$(ls -A "$out/entries")" ] || fail "the site received an entry: $(ls "$out/entries")"
[ "$(grep -c . "$out/site.log")" -le 1 ] || fail "the site received requests: $(cat "$out/site.log")"

# The 40-letter template: told when the list shows; the box stops at 31 letters.
profile "$out/long"
run long_layout "$out/long" "$long" "dismiss
dump list"
grep -qx "Ответы на конкурс${tab}Ответ к странице 1 длиннее 31 знака: программа не может его сохранить и отправить." \
    "$out/long_layout/messages.log" || fail "long template not reported: $(cat "$out/long_layout/messages.log")"
box=EditBox#6000
run long "$out/long" "$long" "dismiss
tap $box
type $(printf 'Ж%.0s' $(seq 1 40))
dump typing
enter"
grep -q "\"tag\":6000,.*\"text\":\"$(printf 'Ж%.0s' $(seq 1 31))\"" "$out/long/typing.json" ||
    fail "the box does not stop at 31 letters: $(grep -o '"tag":6000[^}]*' "$out/long/typing.json")"
echo "e2e contest encoding: ok"
