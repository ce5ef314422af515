#!/usr/bin/env bash
# A real-time contest issue of three pages (contest type 2, answer template «ЂЂ-ЂЂ», four letter
# cells) made from the public puzzles: answers are typed into the page list and checked against
# the template, each saved while the app still runs; two strokes are made on page 2 in the
# puzzle screen and the back key returns to the list; the entry goes to the demo site with the
# fields a1..a3, only the letters still to find, and the history file, whose copy on the site
# decodes with `znum history` to the strokes just made, in order; the site's reply is shown.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=contest_common.bash
source "$src/contest_common.bash"

issue="$out/5-16-1601.znum"
pack "$issue" "$puzzles/bw/mikix-nonogram-db/mouse.non" "$puzzles/bw/mikix-nonogram-db/spade.non" \
    "$puzzles/color/nonny/tree.non" --konkurs 2 --answer-template 'ЂЂ-ЂЂ' \
    --ciphers 0:0,1:0,2:0,3:0 --letters абвг --realtime --title 'Зуб 16' --date 2026
data="$out/data"
profile "$data"
start_site

# The list as it first shows.
run layout "$data" "$issue" "dump list
shot list"
box1=EditBox#6000 box2=EditBox#6001 box3=EditBox#6002
row2=$(page_row 2)
strokes=$(printf 'tap #7001\ndrag cell 0 0 cell 3 0\nwait 2\ndrag cell 0 2 cell 3 2\n')

# Answers typed, then a long wait: the solution file must hold the first answer while the app
# still runs.
printf 'tap %s\ntype аб-вг\nenter\ntap %s\ntype аб+вг\nenter\ndismiss\ntap %s\ntype абв\nenter\n' \
    "$box1" "$box2" "$box3" >"$out/answers.script"
printf 'dump answered\ntap %s\n%s\nwait 1\nkey back\nwait 1\ndump back\ntap %s\nsettle\ndump sent\nshot sent\ndump marker\nwait 86400\n' \
    "$row2" "$strokes" "$send" >>"$out/answers.script"
"$app" --headless --script "$out/answers.script" --out "$out/answers" --size 1080x1920 --dpi 240 \
    --data-dir "$data" --site "$site_url" "$issue" >"$out/answers.txt" 2>"$out/answers.err" &
app_pid=$!
answer=$(printf '\xC0\xC1-\xC2\xC3')  # «АБ-ВГ» in the solution file's code page
for i in $(seq 1 600); do
    [ -s "$out/answers/marker.json" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null || fail "the app ended early: $(cat "$out/answers.err")"
LC_ALL=C grep -q "$answer" "$data/5-16-1601.zjs" || fail "the answer is not saved while the app runs"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# The answers: accepted in capitals, refused with the message, emptied silently.
grep -q '"tag":6000,.*"text":"АБ-ВГ"' "$out/answers/answered.json" || fail "«аб-вг» not shown as «АБ-ВГ»"
grep -q '"tag":6001,.*"text":""' "$out/answers/answered.json" || fail "«аб+вг» not emptied"
grep -q '"tag":6002,.*"text":""' "$out/answers/answered.json" || fail "«абв» not emptied"
[ "$(grep -c . "$out/answers/messages.log")" -eq 2 ] || fail "messages: $(cat "$out/answers/messages.log")"
sed -n 1p "$out/answers/messages.log" | grep -qx "Неверный ответ$(printf '\t')Ответ не совпадает с шаблоном!" ||
    fail "no template message: $(cat "$out/answers/messages.log")"
# Back from the puzzle screen on the page list, at the same place.
grep -q '"type":"ZUBPages","tag":2000' "$out/answers/back.json" || fail "the back key did not return to the list"
grep -q '"tag":6000,.*"text":"АБ-ВГ"' "$out/answers/back.json" || fail "answer lost after the puzzle screen"
# The reply, exactly.
sed -n 2p "$out/answers/messages.log" | grep -qx "Отправка заявки$(printf '\t')Заявка принята" ||
    fail "reply not shown: $(cat "$out/answers/messages.log")"

# The entry as the site recorded it.
entry="$out/entries/entry-0001.txt"
[ ! -e "$out/entries/entry-0002.txt" ] || fail "more than one entry"
head -n 1 "$entry" | grep -q "accepted" || fail "entry not accepted: $(head -n 1 "$entry")"
[ "$(field "$entry" type)" = spec ] || fail "type"
[ "$(field "$entry" number)" = 5 ] || fail "number"
[ "$(field "$entry" pay)" = 1 ] || fail "pay"
[ "$(field "$entry" fio)" = "Иванов Иван Иванович" ] || fail "fio"
[ "$(field "$entry" email)" = "ivan@example.org" ] || fail "email"
[ "$(field "$entry" login)" = ivan ] || fail "login"
[ "$(field "$entry" wmyd)" = R123456789012 ] || fail "wmyd"
[ "$(field "$entry" a1)" = "АБ-ВГ" ] || fail "a1: $(field "$entry" a1)"
for a in a2 a3; do
    has_field "$entry" "$a" || fail "no $a"
    [ -z "$(field "$entry" "$a")" ] || fail "$a not empty"
done
# Page 2's first stroke filled row 0: whatever letter cells it covered are found; pages 1 and
# 3 have all four letters still to find.
[ "$(field "$entry" l1)" = "АБВГ" ] || fail "l1: $(field "$entry" l1)"
[ "$(field "$entry" l3)" = "АБВГ" ] || fail "l3: $(field "$entry" l3)"
! has_field "$entry" a4 || fail "a4 sent"
if has_field "$entry" l2; then
    [ -n "$(field "$entry" l2)" ] || fail "an empty l2 was sent"
fi

# The history file went along, byte for byte, and decodes to the two strokes of page 2.
grep -q '^rt=@entry-0001.rt.bin [0-9]* bytes 5-16-1601.zjs.rt$' "$entry" || fail "no rt upload: $(grep '^rt=' "$entry")"
cmp -s "$out/entries/entry-0001.rt.bin" "$data/5-16-1601.zjs.rt" || fail "uploaded history differs"
"$znum" history "$out/entries/entry-0001.rt.bin" >"$out/history.xml" || fail "znum history"
python3 - "$out/history.xml" <<'PY' || fail "history of page 2: $(cat "$out/history.xml")"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
pages = {p.get("number"): p for p in root.findall("page")}
assert set(pages) == {"0", "1", "2"}, pages.keys()
assert not pages["0"].findall("undo") and not pages["2"].findall("undo")
steps = pages["1"].findall("undo")
assert len(steps) == 2, len(steps)
def filled(step):
    return {(int(c.get("x")), int(c.get("y"))) for c in step.findall("dotcommand")
            if c.get("color") == "1"}
first, second = filled(steps[0]), filled(steps[1])
assert {(x, 0) for x in range(4)} <= first, first
assert {(x, 2) for x in range(4)} <= second, second
assert not any(y == 2 for _, y in first) and not any(y == 0 for _, y in second)
assert int(steps[0].get("time")) <= int(steps[1].get("time"))
PY
echo "e2e contest entry: ok"
