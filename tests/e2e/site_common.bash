# Sourced by the site_*.sh end-to-end scripts and the tour (after run_setup.sh): packs issue
# files from the public puzzles, starts tools/demo-site on a free loopback port with folders of
# its own (demo_site.bash: stopped by stop_demo_site and when the script ends, also on
# failure), reads its request counts.
[ -n "${KLETKA_DEMO_SITE:-}" ] || fail "KLETKA_DEMO_SITE is not set"
[ -n "${KLETKA_ZNUM:-}" ] || fail "KLETKA_ZNUM is not set"
puzzles="$src/../data/puzzles"
# shellcheck source=demo_site.bash
source "$src/demo_site.bash"

# pack NAME TITLE DATE PUZZLE: one issue file NAME (a-b-n.znum) in $out/issues.
pack() {
    mkdir -p "$out/issues"
    "$KLETKA_ZNUM" pack "$out/issues/$1" "$puzzles/$4" --title "$2" --date "$3" >/dev/null ||
        fail "cannot pack $1"
}

# A dozen issues in three series (the series of the "Тематический сборник" issues is made of the
# prefix of their titles).
pack_dozen() {
    local color="Звюк - Японские кроссворды. Цветные" free="Бесплатный пробный номер"
    local theme="Тематический сборник"
    pack 1-31-4613.znum "$color" 13.02.12 bw/mikix-nonogram-db/sun.non
    pack 2-44-3801.znum "$color" 05.12.11 bw/mikix-nonogram-db/spade.non
    pack 3-45-3850.znum "$color" 10.03.11 bw/mikix-nonogram-db/1.non
    pack 4-46-3900.znum "$color" 01.06.11 bw/mikix-nonogram-db/6.non
    pack 5-47-3950.znum "$color" 01.09.10 bw/mikix-nonogram-db/16.non
    pack 33-306-2777.znum "$free" 01.09.07 bw/mikix-nonogram-db/spade.non
    pack 34-307-2800.znum "$free" 01.10.07 bw/mikix-nonogram-db/21.non
    pack 35-308-2900.znum "$free" 01.11.08 bw/mikix-nonogram-db/42.non
    pack 1-5-4000.znum "$theme - Зима" 10.01.12 bw/mikix-nonogram-db/sun.non
    pack 2-6-4100.znum "$theme - Лето" 10.06.12 bw/mikix-nonogram-db/spade.non
    pack 3-7-4200.znum "$theme - Осень" 10.09.11 bw/mikix-nonogram-db/1.non
    pack 4-8-4300.znum "$theme - Весна" 10.03.13 bw/mikix-nonogram-db/6.non
}

# start_site [ARGS...]: the demo site over $out/issues, its entries in $out/entries; sets
# site_port and site_url.
start_site() {
    start_demo_site "$KLETKA_DEMO_SITE" "$out/issues" "$out/entries" "$out/site.log" \
        "$out/site.err" "$@" || fail "$demo_site_error"
    site_port=$demo_site_port
    site_url=$demo_site_url
}

# site_count NAME: how many requests of that kind (catalog, download, entry, refused) arrived.
site_count() {
    local reply
    exec 3<>"/dev/tcp/127.0.0.1/$site_port" || fail "cannot reach the demo site"
    printf 'GET /stats HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    reply=$(cat <&3)
    exec 3<&-
    printf '%s\n' "$reply" | tr -d '\r' | sed -n "s/^$1 \([0-9]*\)\$/\1/p"
}

# run_app NAME SIZE: plays $out/NAME.script against the site, output in $out/NAME.
run_app() {
    "$app" --headless --script "$out/$1.script" --out "$out/$1" --size "$2" --dpi 240 \
        --data-dir "$out/data" --site "$site_url" >"$out/$1.txt" 2>"$out/$1.err" ||
        fail "$1 exited with $?: $(tail -5 "$out/$1.err")"
}
