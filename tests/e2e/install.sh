#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed programs from another folder:
# the app finds its fonts and pictures under the prefix, and the demo site serves the installed
# demo issues.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"

prefix="$out/prefix"
cmake --install "$KLETKA_BUILD_DIR" --prefix "$prefix" >"$out/install.txt" ||
    fail "cmake --install failed"
for program in kletka znum demo-site; do
    [ -x "$prefix/bin/$program" ] || fail "$program not installed"
done
share="$prefix/share/kletka/resources"
[ -s "$share/fonts/arial.ttf" ] || fail "font not installed"
[ -s "$share/64_undo.png" ] || fail "pictures not installed"
for issue in 33-306-2777 1-31-4613; do
    [ -s "$share/demo-issues/$issue.znum" ] || fail "demo issue $issue not installed"
done

printf 'shot main\ndump main\n' >"$out/run.script"
(cd / && "$prefix/bin/kletka" --headless --script "$out/run.script" --out "$out/run" \
    --data-dir "$out/data" >"$out/run.txt" 2>"$out/run.err") ||
    fail "installed app: $(cat "$out/run.err")"
[ -s "$out/run/main.png" ] || fail "no screenshot from the installed app"
grep -q '"text":"Номера"' "$out/run/main.json" || fail "the installed app drew no tabs"
(cd / && "$prefix/bin/znum" info "$share/demo-issues/33-306-2777.znum") | grep -q '^pages: ' ||
    fail "installed znum cannot read the installed demo issue"
echo "e2e install: ok"
