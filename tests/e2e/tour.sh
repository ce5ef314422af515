#!/usr/bin/env bash
# A tour of the app, headless, against the demo site on a free loopback port (account demo /
# demo) serving the demo issues, on a fresh data directory: the login typed in the options, the
# free trial issue downloaded from the site tab, a page of it opened, a few lines solved with
# hints and the last stroke undone, the linked-number issue downloaded and a path drawn on its
# first page, the contest issue downloaded, the profile filled, a contest answer typed and the
# entry sent (the site's entries folder gets it), an option changed and seen on the puzzle
# screen. One app run per stage on the same data directory; the scripts find the tabs, rows,
# boxes and cells on screen themselves and check what each step shows. A screenshot at every
# step, named after it, in OUT/SIZE/screens/.
# Sizes: TOUR_SIZES (default "540x960 1080x1920").
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=site_common.bash
source "$src/site_common.bash"
# shellcheck source=phil_helpers.bash
source "$src/phil_helpers.bash"
znum=$KLETKA_ZNUM
demo_issues=${KLETKA_BUILD_DIR:?KLETKA_BUILD_DIR names the build tree}/resources/demo-issues
for f in 33-306-2777 1-31-4613 33-306-2801; do
    [ -s "$demo_issues/$f.znum" ] || fail "no demo issue $f in $demo_issues"
done
mkdir -p "$out/issues"
cp "$demo_issues"/*.znum "$out/issues/"
start_site --login demo --password demo
tab=$(printf '\t')

# stage NAME SCRIPT-TEXT: one app run on $data at $size, output in $d/NAME; its screenshots
# are collected in $d/screens.
stage() {
    local name=$1
    printf '%s\n' "$2" >"$d/$name.script"
    "$app" --headless --script "$d/$name.script" --out "$d/$name" --size "$size" --dpi "$dpi" \
        --data-dir "$data" --site "$site_url" >"$d/$name.txt" 2>"$d/$name.err" ||
        fail "$size $name exited with $?: $(tail -5 "$d/$name.err")"
    mkdir -p "$d/screens"
    local png
    for png in "$d/$name"/[0-9][0-9]-*.png; do
        [ -e "$png" ] && cp "$png" "$d/screens/"
    done
    return 0
}

# download FOLDER FILE SHOT1 SHOT2: the site tab, the series FOLDER unfolded (SHOT1), the issue
# FILE's row tapped and downloaded (SHOT2, the page list); then the local tab is dumped. Checks
# the file arrived byte for byte and was opened.
download() {
    local folder="\"$1\"" file=$2 shot1=$3 shot2=$4
    stage "open-$file" "tap $site_tab
settle
tap $folder
shot $shot1
dump open"
    stage "get-$file" "tap $site_tab
settle
tap $folder
tap $(issue_row "$file")
settle
shot $shot2
dump pages
expect node ZUBPages#2000
tap $local_tab
dump local"
    cmp -s "$out/issues/$file.znum" "$data/$file.znum" || fail "$size: $file did not arrive whole"
    grep -q "^LastNumber$tab${file##*-}\$" "$data/settings.kv" || fail "$size: LastNumber is not ${file##*-}"
}

# solution FILE: the solution file of the issue FILE in $data ("zjs" or "xjs").
solution() {
    local f
    for f in "$data/$1.zjs" "$data/$1.xjs"; do
        [ -s "$f" ] && { echo "$f"; return 0; }
    done
    fail "$size: no solution file of $1"
}

# issue_row FILE: the row of the issue FILE (a-b-n) on the site and local tabs, "№ a от DATE".
issue_row() {
    local date
    date=$("$znum" info "$out/issues/$1.znum" | sed -n 's/^date: *//p')
    echo "\"№ ${1%%-*} от $date\""
}

tour() {
    size=$1 dpi=$2
    d=$out/$size
    data=$d/data
    mkdir -p "$data"
    # On the left the colour button stands above the others, at the left edge; below, it is in
    # the bottom row, in the lowest tenth of the window, right of the undo button.
    low=$((${size#*x} * 9 / 10))

    # The tabs, and the boxes of the options.
    local_tab='TabHeader"Номера"' site_tab='TabHeader"На сайте"' options_tab='TabHeader"Настройки"'
    login=EditBox#6013 password=EditBox#6014 fio=EditBox#6015 address=EditBox#6016
    email=EditBox#6017 bottom=CheckBox#6011

    # 1. The site asks for the account: typed in the options, then the catalog shows.
    stage login "tap $options_tab
tap $login
type demo
enter
tap $password
type demo
enter
shot 01-options-login
tap $site_tab
settle
shot 02-site-tab
dump site
expect node Button\"Бесплатный пробный номер\""
    grep -q "^Login${tab}demo\$" "$data/settings.kv" || fail "$size: the login is not stored"
    grep -q '^Pass' "$data/settings.kv" || fail "$size: the password is not stored"

    # 2. The free trial issue from the site.
    download "Бесплатный пробный номер" 33-306-2777 03-site-folder 04-downloaded
    trial=$(issue_row 33-306-2777)
    page1="ZUBPageNode#5000 at 0.9 0.5"  # the right of the row, clear of its answer box

    # 3. Its first page on the puzzle screen.
    stage page "tap $trial
tap $page1
wait 1
shot 05-puzzle
dump geo
expect node ZUBCanvasJC
expect field #7001 x 0
expect field #7001 y < $low"
    "$znum" dump "$data/33-306-2777.znum" >"$d/2777.json" || fail "znum dump"

    # 4. Three lines of the answer stroked with hints on, the last stroke undone, the back key.
    python3 "$src/puzzle_script.py" solve "$d/2777.json" 1 --rows 3 >"$d/strokes.txt" ||
        fail "strokes"
    strokes=$(cat "$d/strokes.txt")
    undo="#6001"
    stage solve "tap $trial
tap $page1
wait 1
$strokes
wait 1
shot 06-three-lines
dump solved
tap $undo
wait 1
shot 07-undone
key back
wait 1
shot 08-back-to-pages
dump back
expect node ZUBPages#2000"
    "$znum" dump "$data/33-306-2777.znum" --solution "$(solution 33-306-2777)" >"$d/2777-sol.json" ||
        fail "$size: no solution file after the back key"
    python3 "$src/puzzle_script.py" cells "$d/2777-sol.json" 1 >"$d/2777-cells.txt"
    python3 - "$d/2777.json" "$d/2777-cells.txt" "$d/strokes.txt" <<'PY' || fail "$size: the saved page: $(cat "$d/2777-cells.txt")"
import re, sys, json
picture = json.load(open(sys.argv[1]))["pages"][0]["picture"]
cells = open(sys.argv[2]).read().split()
strokes = [tuple(map(int, m)) for m in re.findall(r"drag cell (\d+) (\d+) cell (\d+) (\d+)", open(sys.argv[3]).read())]
want = set()
for x1, y1, x2, _ in strokes[:-1]:  # the last one was undone
    want |= {(x, y1) for x in range(x1, x2 + 1)}
got = {(x, y) for y, row in enumerate(cells) for x, c in enumerate(row) if c not in ".x"}
assert got == want, (sorted(got ^ want))
x1, y1, x2, _ = strokes[-1]
assert all(cells[y1][x] != "1" for x in range(x1, x2 + 1)), "the undone stroke is saved"
# Hints: the empty cells of a completed line are crossed.
first = strokes[0][1]
if all((x, first) in want for x, v in enumerate(picture[first]) if v > 0):
    assert all(cells[first][x] == "x" for x, v in enumerate(picture[first]) if v == 0), cells[first]
PY

    # 5. The linked-number issue from the site and a path of two cells between two 2s.
    download "Звюк - Филиппинские кроссворды" 1-31-4613 09-site-linked 10-linked-pages
    linked=$(issue_row 1-31-4613)
    stage linked "tap $linked
tap $page1
wait 1
shot 11-linked-page
dump geo
expect node ZUBCanvasPhil"
    "$znum" dump "$data/1-31-4613.znum" >"$d/4613.json" || fail "znum dump 4613"
    pair=$(python3 "$src/puzzle_script.py" pair "$d/4613.json" 1) || fail "$size: no pair of 2s"
    stage path "tap $linked
tap $page1
wait 1
$(path "$pair")
wait 1
shot 12-linked-path
dump drawn
key back
wait 1"
    solution 1-31-4613 >/dev/null
    cmp -s <(grep -o '"type":"Label"[^}]*' "$d/linked/geo.json") \
        <(grep -o '"type":"Label"[^}]*' "$d/path/drawn.json") &&
        fail "$size: the path of two changed nothing on the page"

    # 6. The contest issue, the profile, an answer and the entry.
    download "Конкурсный номер" 33-306-2801 13-site-contest 14-contest-pages
    contest=$(issue_row 33-306-2801)
    answer1=EditBox#6000
    send='Button"Отправить заявку на конкурс"'
    local entries_before
    entries_before=$(find "$out/entries" -name 'entry-*.txt' | wc -l)
    stage contest "tap $options_tab
tap $fio
type Иванов Иван Иванович
enter
tap $address
type Москва, ул. Тверская, 1
enter
tap $email
type ivan@example.org
enter
shot 15-options-profile
tap $local_tab
tap $contest
tap $answer1
type кошка
enter
shot 16-contest-answer
dump answered
expect field $answer1 text \"КОШКА\"
tap $send
settle
shot 17-entry-sent
expect message \"Отправка заявки\" \"Заявка принята\""
    local entry
    entry=$(printf '%s/entry-%04d.txt' "$out/entries" $((entries_before + 1)))
    [ -s "$entry" ] || fail "$size: the site recorded no entry"
    head -n 1 "$entry" | grep -q accepted || fail "$size: entry refused: $(head -n 1 "$entry")"
    for kv in "login=demo" "fio=Иванов Иван Иванович" "email=ivan@example.org" \
        "address=Москва, ул. Тверская, 1" "a1=КОШКА" "number=33" "pass=demo"; do
        grep -qxF "$kv" "$entry" || fail "$size: the entry lacks $kv: $(cat "$entry")"
    done
    grep -q '^rt=@' "$entry" || fail "$size: the entry has no history file"

    # 7. An option: the puzzle screen's buttons at the bottom, seen on the trial page.
    local trial_folder='Button"Бесплатный пробный номер"'
    stage option "tap $options_tab
tap $bottom
shot 18-option-changed
tap $local_tab
tap $trial_folder
dump local
expect node Button$trial"
    stage below "tap $local_tab
tap $trial_folder
tap $trial
tap $page1
wait 1
shot 19-buttons-below
dump geo
expect field #7001 x > 0
expect field #7001 y > $low"
    grep -q "^BottomButtons${tab}1\$" "$data/settings.kv" || fail "$size: the option is not stored"
    echo "tour $size: $(find "$d/screens" -name '*.png' | wc -l) screenshots in $d/screens"
}

for s in ${TOUR_SIZES:-540x960 1080x1920}; do
    case $s in
    540x960) tour 540x960 160 ;;
    *) tour "$s" 240 ;;
    esac
done
echo "e2e tour: ok"
