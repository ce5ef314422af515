#!/usr/bin/env bash
# The local tab's issue menu: a press held for 1.4 seconds shows "Действия с номером" with its
# four buttons, and lifting the finger then changes nothing; "Отмена" closes it; "Удалить
# решение" deletes the solution files with the real-time history beside them and keeps the
# issue; "Удалить номер" on the only issue of a series deletes its file and register row and
# leaves no empty folder; "Открыть" shows the pages.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=site_common.bash
source "$(dirname "$0")/site_common.bash"

pack_dozen
mkdir -p "$out/data"
for f in 33-306-2777 1-31-4613 1-5-4000; do
    cp "$out/issues/$f.znum" "$out/data/"
done
# Saved work of the issue of the "Тематический сборник" series: solution records that fit its
# pages (a hint run written out), and histories beside them.
"$KLETKA_ZNUM" hint "$out/data/1-5-4000.znum" --level 0 --out "$out/data/1-5-4000.zjs" >/dev/null ||
    fail "cannot write the saved work"
cp "$out/data/1-5-4000.zjs" "$out/data/1-5-4000.xjs"
for f in 1-5-4000.zjs.rt 1-5-4000.xjs.rt; do
    printf 'work' >"$out/data/$f"
done
site_url=http://127.0.0.1:9

# Rows from the top, 40 pixels apart: "Бесплатный пробный номер", "Тематический сборник"
# unfolded down to "Зима № 1 от 10.01.12" (the issue found new at start), then the folder of the
# built-in issue 4613 under its built-in title.
cat >"$out/menu.script" <<'S'
dump start
# Held on "Зима № 1 от 10.01.12": the menu; lifting the finger leaves it.
down 100 104
wait 1.5
dump menu
shot menu
up 100 104
dump lifted
# "Отмена".
tap "Отмена"
dump cancelled
# A short tap shows no menu even after the time has passed.
down 100 104
wait 0.2
up 100 104
wait 2
dump short
# Back on the local tab the folders down to that issue are open again.
tap "Номера"
dump reopened
# "Удалить решение".
down 100 104
wait 1.5
up 100 104
tap "Удалить решение"
dump solution_deleted
# "Удалить номер": the series folder goes with its only issue.
down 100 104
wait 1.5
up 100 104
tap "Удалить номер"
dismiss
dump number_deleted
shot number_deleted
# "Открыть" on "№ 1 от 13.02.12", in the second folder now.
tap 100 64
down 100 104
wait 1.5
up 100 104
tap "Открыть"
dump opened
S
run_app menu 1080x1920
d=$out/menu

grep -q '"text":" Зима № 1 от 10.01.12"' "$d/start.json" || fail "the new issue's folder is closed"
for b in "Открыть" "Удалить решение" "Удалить номер" "Отмена"; do
    grep -q "\"type\":\"Button\",[^}]*\"text\":\"$b\"" "$d/menu.json" || fail "menu: no button $b"
done
grep -q '"type":"Label",[^}]*"text":"Действия с номером"' "$d/menu.json" || fail "menu: no text"
grep -q '"type":"LayerColor","tag":17777' "$d/menu.json" || fail "menu: no dialog layer"
grep -q '"type":"LayerColor","tag":17777' "$d/lifted.json" || fail "lifting closed the menu"
grep -q '"type":"TabControl",[^}]*"selected":1' "$d/lifted.json" || fail "lifting opened the issue"
grep -q '"tag":17777' "$d/cancelled.json" && fail "Отмена left the menu"
grep -q '"tag":17777' "$d/short.json" && fail "a short tap showed the menu"
grep -q '"type":"TabControl",[^}]*"selected":0' "$d/short.json" || fail "a short tap did not open"

grep -q '"text":" Зима № 1 от 10.01.12"' "$d/reopened.json" || fail "the last issue's folder is closed"
grep -q '"tag":17777' "$d/solution_deleted.json" && fail "the menu stayed"
for f in 1-5-4000.zjs 1-5-4000.zjs.rt 1-5-4000.xjs 1-5-4000.xjs.rt; do
    [ ! -e "$out/data/$f" ] || fail "$f was not deleted"
done

grep -q "$(printf '\t')Файл удален\$" "$d/messages.log" || fail "no message Файл удален"
[ ! -e "$out/data/1-5-4000.znum" ] || fail "the issue file was not deleted"
grep -q 'Тематический сборник' "$d/number_deleted.json" && fail "an empty series folder is left"
grep -q '"text":" Звюк - Филиппинские кроссворды"' "$d/number_deleted.json" || fail "the other series went too"
grep -q '"type":"TabControl",[^}]*"selected":0' "$d/opened.json" || fail "Открыть did not open"

# The register forgot the issue: a new start lists two series.
cat >"$out/again.script" <<'S'
dump again
S
run_app again 1080x1920
grep -q 'Тематический сборник' "$out/again/again.json" && fail "the deleted issue came back"
echo "e2e site menu: ok"
