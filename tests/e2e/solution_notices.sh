#!/usr/bin/env bash
# A solution file that does not fit the issue's pages, is cut short or cannot be read, is told to
# the user in the same message box whichever way the issue is opened: from the command line with
# or without a page, or from the issue list.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
znum=${KLETKA_ZNUM:?KLETKA_ZNUM names the built znum}

hello=$src/../data/puzzles/bw/pynogram/hello.txt
"$znum" pack "$out/1-1-9101.znum" "$hello" "$hello" >/dev/null || fail "znum pack"
tab=$(printf '\t')
foreign="Ошибка чтения${tab}Файл решений не подходит к страницам этого номера. Он сохранён рядом под именем с окончанием «.damaged», а страницы начаты заново."
cut="Ошибка чтения${tab}Файл решений этого номера обрезан. Его копия сохранена рядом под именем с окончанием «.damaged», страницы с целыми записями восстановлены, остальные начаты заново."
unreadable="Ошибка чтения${tab}Файл решений этого номера не читается. Он оставлен как есть, а решения до перезапуска программы в него не записываются."

# spoil DATA KIND: puts a foreign or an unreadable solution file beside the issue.
spoil() {
    rm -rf "$1/1-1-9101.zjs"
    case $2 in
    foreign) head -c 5000 /dev/zero | tr '\0' x >"$1/1-1-9101.zjs" ;;  # more than its pages hold
    cut) head -c 10 /dev/zero >"$1/1-1-9101.zjs" ;;
    unreadable) mkdir "$1/1-1-9101.zjs" ;;
    esac
}

# run NAME DATA SCRIPT [ISSUE ARGUMENTS...]: one headless run; its messages in $out/NAME.
run() {
    local name=$1 data=$2 script=$3
    shift 3
    printf '%s\n' "$script" >"$out/$name.script"
    "$app" --headless --script "$out/$name.script" --out "$out/$name" --data-dir "$data" "$@" \
        >"$out/$name.txt" 2>"$out/$name.err" || fail "$name exited with $?: $(cat "$out/$name.err")"
}

for kind in foreign cut unreadable; do
    case $kind in
    foreign) expected=$foreign ;;
    cut) expected=$cut ;;
    unreadable) expected=$unreadable ;;
    esac
    for way in page issue list; do
        name=$kind-$way data=$out/$kind-$way-data
        mkdir -p "$data"
        case $way in
        page)
            spoil "$data" "$kind"
            run "$name" "$data" "expect node ZUBCanvasJC" "$out/1-1-9101.znum" --page 2
            ;;
        issue)
            spoil "$data" "$kind"
            run "$name" "$data" "wait 1" "$out/1-1-9101.znum"
            ;;
        list)
            # Registered by a first run, then opened from the local tab.
            run "$name-first" "$data" "wait 1" "$out/1-1-9101.znum"
            spoil "$data" "$kind"
            run "$name" "$data" "tap TabHeader\"Номера\"
tap \"№ 1 от\"
expect node ZUBPages"
            ;;
        esac
        log=$out/$name/messages.log
        [ -s "$log" ] || fail "$name: no message box"
        [ "$(cat "$log")" = "$expected" ] || fail "$name: the message boxes are: $(cat "$log")"
    done
done
echo "e2e solution notices: ok"
