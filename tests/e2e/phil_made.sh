#!/usr/bin/env bash
# A linked-number page made by znum link from a public picture is solved headless by its own
# paths: the success message comes once, after the last one. Screenshots of the page half
# solved at two window sizes.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
# shellcheck source=phil_helpers.bash
source "$src/phil_helpers.bash"

picture="$src/../data/puzzles/color/nonny/tree.non"
"$KLETKA_ZNUM" link "$picture" "$out/2-2-18.znum" --paths "$out/paths.txt" >"$out/link.txt" ||
    fail "znum link failed"
grep -q "one solution" "$out/link.txt" || fail "not proved to have one solution: $(cat "$out/link.txt")"
count=$(grep -c . "$out/paths.txt")

for size in 1080x1920 540x960; do
    run="$out/$size"
    {
        n=0
        while read -r line; do
            path "$line"
            n=$((n + 1))
            [ $n -eq $((count / 2)) ] && echo "shot half" && echo "dump half"
            [ $n -eq $((count - 1)) ] && echo "dump before_last"
        done <"$out/paths.txt"
        echo "dump solved"
        echo "shot solved"
        echo "dismiss"
    } >"$run.script"
    "$app" --headless --script "$run.script" --out "$run" --size "$size" --data-dir "$run.data" \
        "$out/2-2-18.znum" --page 1 >/dev/null 2>"$run.err" ||
        fail "$size: play exited with $?: $(cat "$run.err")"
    grep -q '"messageShown":false' "$run/before_last.json" || fail "$size: message before the last path"
    grep -q '"messageShown":true' "$run/solved.json" || fail "$size: no message after the last path"
    [ "$(grep -c . "$run/messages.log")" -eq 1 ] || fail "$size: not one message"
    grep -q "Решено без ошибок" "$run/messages.log" || fail "$size: no success message"
    [ -s "$run/half.png" ] || fail "$size: no screenshot"
done
echo "e2e made linked-number page: ok"
