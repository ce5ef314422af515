#!/usr/bin/env bash
# A download whose reply trickles in and never ends is given up after the request limit: the
# user sees "Ошибка соединения" with the reason, nothing is written, and the next tap on the
# issue asks the site again.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=site_common.bash
source "$(dirname "$0")/site_common.bash"

pack 33-306-2777.znum "Бесплатный пробный номер" 01.09.07 bw/mikix-nonogram-db/spade.non
start_site --slow 2777
mkdir -p "$out/data"

# The folder unfolds, then its one issue is tapped twice, each time after the last one ended.
cat >"$out/slow.script" <<'S'
tap 675 1888
settle
tap 100 24
tap 100 64
settle
dismiss
tap 100 64
settle
dismiss
dump after
S

"$app" --headless --script "$out/slow.script" --out "$out/slow" --size 1080x1920 --dpi 240 \
    --data-dir "$out/data" --site "$site_url" --request-limit 2 >"$out/slow.txt" 2>"$out/slow.err" ||
    fail "slow exited with $?: $(tail -5 "$out/slow.err")"
d=$out/slow
tab=$(printf '\t')
want="Ошибка соединения${tab}Ошибка запроса: сайт не прислал ответ целиком за 2 с"
[ "$(grep -cx "$want" "$d/messages.log")" -eq 2 ] ||
    fail "not told twice why the download ended: $(cat "$d/messages.log")"
[ "$(site_count download)" -eq 2 ] || fail "$(site_count download) download requests, not 2"
[ ! -e "$out/data/33-306-2777.znum" ] || fail "an unfinished download was written"
[ -z "$(find "$out/data" -name '*.tmp*')" ] || fail "a temporary file is left"
grep -q '"type":"TabControl",[^}]*"selected":2' "$d/after.json" || fail "the site tab was left"
echo "e2e site slow: ok"
