#!/usr/bin/env bash
# Downloads that fail change nothing: a download the site refuses shows "Ошибка соединения" with
# the site's reason, a damaged file is reported as unreadable and not kept, and in both cases
# neither the private files directory nor the register gains anything. A second tap while a
# download is on its way starts no second one, and says so. A catalog the site refuses for a wrong login,
# and a site that does not answer, are shown in place of the list.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=site_common.bash
source "$(dirname "$0")/site_common.bash"

free="Бесплатный пробный номер"
pack 33-306-2777.znum "$free" 01.09.07 bw/mikix-nonogram-db/spade.non
pack 34-307-2800.znum "$free" 01.10.07 bw/mikix-nonogram-db/21.non
pack 35-308-2900.znum "$free" 01.11.08 bw/mikix-nonogram-db/42.non
start_site --missing 2777 --damaged 2800 --late 2900
mkdir -p "$out/data"

# Rows after the folder unfolds: the folder, then 2900, 2800, 2777, 40 pixels apart.
cat >"$out/refused.script" <<'S'
tap "На сайте"
settle
tap 100 24
# 2777: listed, but the site has no file for it.
tap 100 144
settle
dismiss
# 2800: the file comes damaged.
tap 100 104
settle
dismiss
dump after
# 2900, tapped twice at once: one download, the user told it is on its way, then the pages.
tap 100 64
tap 100 64
settle
dismiss
dump opened
tap "Номера"
dump local
S
run_app refused 1080x1920
d=$out/refused
tab=$(printf '\t')
grep -qx "Ошибка соединения${tab}На сайте нет такого номера" "$d/messages.log" ||
    fail "no refusal message: $(cat "$d/messages.log")"
grep -qx "Ошибка чтения${tab}Файл номера не читается!" "$d/messages.log" ||
    fail "no message for the damaged file"
[ ! -e "$out/data/33-306-2777.znum" ] || fail "a refused download was written"
[ ! -e "$out/data/34-307-2800.znum" ] || fail "a damaged download was kept"
[ -z "$(find "$out/data" -name '*.tmp*')" ] || fail "a temporary file is left"
grep -q '"type":"TabControl",[^}]*"selected":2' "$d/after.json" || fail "a failed download left the tab"
[ "$(site_count download)" -eq 3 ] || fail "$(site_count download) download requests, not 3"
grep -qx "Загрузка${tab}Номер уже загружается, подождите." "$d/messages.log" ||
    fail "the second tap was not told: $(cat "$d/messages.log")"
cmp -s "$out/issues/35-308-2900.znum" "$out/data/35-308-2900.znum" || fail "2900 not downloaded"
grep -q '"type":"TabControl",[^}]*"selected":0' "$d/opened.json" || fail "2900 not opened"
grep -q '"text":" № 35 от 01.11.08"' "$d/local.json" || fail "2900 is not on the local tab"
grep -q '"text":" № 34 от 01.10.07"' "$d/local.json" && fail "the damaged issue is registered"
grep -q '"text":" № 33 от 01.09.07"' "$d/local.json" && fail "the refused issue is registered"

# A site that wants a login the app does not have.
stop_demo_site
closed_url=$site_url
start_site --login ivan --password secret
cat >"$out/auth.script" <<'S'
tap "На сайте"
settle
dump auth
shot auth
S
run_app auth 540x960
grep -q '"type":"Label",[^}]*"text":"Ошибка авторизации"' "$out/auth/auth.json" ||
    fail "no Ошибка авторизации in place of the list"
grep -q '"type":"Label",[^}]*"text":"Логин и пароль вводятся на вкладке «Настройки»."' \
    "$out/auth/auth.json" || fail "the refusal does not say where the login is entered"

# No site at all.
site_url=$closed_url
cat >"$out/down.script" <<'S'
tap "На сайте"
settle
dump down
S
run_app down 1080x1920
grep -q '"type":"Label",[^}]*"text":"Ошибка запроса: ' "$out/down/down.json" ||
    fail "no Ошибка запроса in place of the list"
echo "e2e site refusal: ok"
