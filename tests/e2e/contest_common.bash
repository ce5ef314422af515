# Sourced by the contest_*.sh end-to-end scripts (after run_setup.sh): packs contest issues from
# the public puzzles, writes the reader's profile, starts tools/demo-site on a free loopback
# port with folders of its own (stopped when the script ends, also on failure) and reads the
# entries the site recorded.
[ -n "${KLETKA_DEMO_SITE:-}" ] || fail "KLETKA_DEMO_SITE is not set"
znum=${KLETKA_ZNUM:?KLETKA_ZNUM names the built znum}
puzzles="$src/../data/puzzles"
app_pid=""
# shellcheck source=demo_site.bash
source "$src/demo_site.bash"

stop_all() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    stop_demo_site
}
trap stop_all EXIT

# start_site: the demo site with the account ivan / secret, its entries in $out/entries.
start_site() {
    start_demo_site "$KLETKA_DEMO_SITE" "$out/site-issues" "$out/entries" "$out/site.log" \
        "$out/site.err" --login ivan --password secret || fail "$demo_site_error"
    site_url=$demo_site_url
}

# pack FILE ARGS...: an issue file packed by znum (sources and options).
pack() {
    local file=$1
    shift
    "$znum" pack "$file" "$@" >/dev/null || fail "znum pack $(basename "$file")"
}

# profile DATA [EMAIL]: settings of the reader in a fresh private files directory.
profile() {
    mkdir -p "$1"
    {
        printf '# kletka settings 1\n'
        printf 'Address\tМосква, ул. Тверская, 1\n'
        printf 'Email\t%s\n' "${2-ivan@example.org}"
        printf 'Fio\tИванов Иван Иванович\n'
        printf 'Login\tivan\n'
        printf 'Pass\tsecret\n'
        printf 'Pay\t1\n'
        printf 'Wmyd_str\tR123456789012\n'
    } >"$1/settings.kv"
}

# run NAME DATA ISSUE SCRIPT-TEXT: one headless run at 1080 x 1920 with the issue open.
run() {
    local name=$1 data=$2 issue=$3 text=$4
    printf '%s\n' "$text" >"$out/$name.script"
    "$app" --headless --script "$out/$name.script" --out "$out/$name" --size 1080x1920 --dpi 240 \
        --data-dir "$data" --site "$site_url" "$issue" >"$out/$name.txt" 2>"$out/$name.err" ||
        fail "$name exited with $?: $(cat "$out/$name.err")"
}

# The send button of the page list, and the right of page N's row, clear of its answer box.
send='Button"Отправить заявку на конкурс"'
page_row() {
    echo "ZUBPageNode#$((4999 + $1)) at 0.8333 0.5"
}

# field ENTRY NAME: the value of a field in a recorded entry (empty when absent).
field() {
    sed -n "s/^$2=//p" "$1"
}
has_field() {
    grep -q "^$2=" "$1"
}
