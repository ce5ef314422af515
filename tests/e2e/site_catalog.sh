#!/usr/bin/env bash
# The site tab against the demo site: it lists the issues that are not on the phone in their
# series folders, a tap unfolds a folder, a tap on an issue downloads it byte for byte, registers
# it and opens it on the page list; showing the tab again within a minute asks the site nothing,
# after 61 seconds it asks again. Screenshots of both tabs at 1080 x 1920 and 540 x 960.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=site_common.bash
source "$(dirname "$0")/site_common.bash"

pack_dozen
start_site
# One issue of the site is on the phone already.
mkdir -p "$out/data"
cp "$out/issues/33-306-2777.znum" "$out/data/"

cat >"$out/big.script" <<'S'
# The site tab: three folded series.
tap "На сайте"
settle
shot site_folded
dump site_folded
# The first series unfolds under the finger: its five issues, newest first.
down 100 24
dump site_open
up 100 24
shot site_open
# A tap on "№ 1 от 13.02.12" downloads it and shows its pages.
tap 100 64
settle
dump pages
# Back on the site tab within a minute: the same list, no new request.
tap "На сайте"
settle
dump site_again
# The local tab: the two issues on the phone, the folder of the one just opened unfolded.
tap "Номера"
settle
shot local
dump local
# A minute later the site tab asks again.
wait 61
tap "На сайте"
settle
dump site_later
S
run_app big 1080x1920
d=$out/big

row() {  # file, text: a row button with that title is shown
    grep -q "\"type\":\"Button\",[^}]*\"text\":\" $2\"" "$1" || fail "$(basename "$1"): no row \"$2\""
}
norow() {
    grep -q "\"type\":\"Button\",[^}]*\"text\":\" $2\"" "$1" && fail "$(basename "$1"): row \"$2\" shown"
    return 0
}
rows() {  # file: the number of rows
    grep -o '"type":"HBox"' "$1" | wc -l
}

[ "$(rows "$d/site_folded.json")" -eq 3 ] || fail "site tab: $(rows "$d/site_folded.json") rows, not 3 series"
row "$d/site_folded.json" "Звюк - Цветные"
row "$d/site_folded.json" "Тематический сборник"
row "$d/site_folded.json" "Бесплатный пробный номер"
[ "$(rows "$d/site_open.json")" -eq 8 ] || fail "unfolded: $(rows "$d/site_open.json") rows, not 8"
grep -q '"type":"Button","tag":-1,"depth":8,"x":[0-9]*,"y":48,[^}]*"text":" № 1 от 13.02.12"' \
    "$d/site_open.json" || fail "the newest issue is not the first of its series"
row "$d/site_open.json" "№ 2 от 05.12.11"

grep -q '"type":"TabControl",[^}]*"selected":0' "$d/pages.json" || fail "the page list is not shown"
cmp -s "$out/issues/1-31-4613.znum" "$out/data/1-31-4613.znum" || fail "the download differs"
[ -z "$(find "$out/data" -name '*.tmp*')" ] || fail "a temporary file is left"
grep -q "^LastNumber$(printf '\t')4613\$" "$out/data/settings.kv" || fail "LastNumber is not 4613"

[ "$(rows "$d/site_again.json")" -eq 8 ] || fail "the site list changed within a minute"
row "$d/local.json" "№ 1 от 13.02.12"
row "$d/local.json" "Бесплатный пробный номер"
norow "$d/local.json" "№ 2 от 05.12.11"
[ "$(site_count download)" -eq 1 ] || fail "$(site_count download) downloads, not 1"
[ "$(grep -c 'price_list_auth' "$out/site.log")" -eq 2 ] || fail "catalog requests in the log"
[ "$(site_count catalog)" -eq 2 ] || fail "$(site_count catalog) catalog requests, not 2"
[ "$(rows "$d/site_later.json")" -eq 3 ] || fail "the new list is not folded"

# The same at 540 x 960 on a fresh phone: the list and an unfolded folder.
rm -rf "$out/data"
mkdir -p "$out/data"
cat >"$out/small.script" <<'S'
tap "На сайте"
settle
shot site_folded
tap 60 16
tap 60 196
shot site_open
dump site_open
S
run_app small 540x960
row "$out/small/site_open.json" "Зима № 1 от 10.01.12"
echo "e2e site catalog: ok"
