#!/usr/bin/env bash
# Lists the product functions (defined in src/ or tools/) that no program reaches: the programs
# (kletka, znum, demo-site and the picture generator) are built in a tree of their own without
# optimisation (so that no call is inlined away), with every function in its own section, and
# linked with --gc-sections; a function no executable keeps is unreached. Tests and benchmarks
# are not built, so they reach nothing. Virtual functions count as reached when their class's
# vtable is; a lambda goes with the function it is written in; a function the compiler only
# inlines (one defined in a header) has no body of its own here and is not looked at. The web
# app's own sources (web_*.cpp, the fetch client) are not built: a function only they call is
# listed too.
# Usage: scripts/unreached.sh [TREE] (default: build-unreached). Prints one demangled function a
# line with its file and line, then the count; the linker's own list of the sections it dropped
# is in TREE/gc-sections.log.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
tree=${1:-build-unreached}
jobs=${JOBS:-6}
programs=(kletka znum demo-site kletka_pictures)

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKLETKA_BENCH=OFF \
    -DCMAKE_C_FLAGS="-O0 -ffunction-sections" -DCMAKE_CXX_FLAGS="-O0 -ffunction-sections" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections -Wl,--print-gc-sections" >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log" >&2; exit 1; }
rm -f "$tree.configure.log"
cmake --build "$tree" -j"$jobs" --target "${programs[@]}" >"$tree/gc-sections.log" 2>&1 ||
    { tail -40 "$tree/gc-sections.log" >&2; exit 1; }

# "name<TAB>file:line" of each function with a body, from object files or executables, the name
# demangled (so that the variants of a constructor or destructor count as one); a local
# function (kind t) is told apart from its namesakes by its file.
functions() {
    nm -l --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TtWw]$/ && NF >= 4 { print $2 "\t" $3 "\t" $4 }' |
        c++filt | awk -F'\t' '{
            loc = $3; sub(/:[0-9]+$/, "", loc)
            print (($1 == "t") ? $2 "@" loc : $2) "\t" $3 }'
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find "$tree" -name '*.o' -print0 | xargs -0 -n 50 bash -c "$(declare -f functions); functions \"\$@\"" _ |
    awk -F'\t' -v root="$root/" '(index($2, root "src/") == 1 || index($2, root "tools/") == 1) &&
        $1 !~ /::\{lambda\(/' |
    sort -u -t$'\t' -k1,1 >"$tmp/defined"
exes=()
for p in "${programs[@]}"; do
    exe=$(find "$tree" -type f -name "$p" -perm -u+x | head -1)
    [ -n "$exe" ] || { echo "no program $p in $tree" >&2; exit 1; }
    exes+=("$exe")
done
for exe in "${exes[@]}"; do functions "$exe"; done | cut -f1 | sort -u >"$tmp/kept"

join -t$'\t' -v1 "$tmp/defined" "$tmp/kept" |
    awk -F'\t' -v root="$root/" '{ sub(/@[^@]*$/, "", $1); print $1 "\t" substr($2, length(root) + 1) }' |
    sort -t$'\t' -k2,2V -k1,1 >"$tmp/unreached"
cat "$tmp/unreached"
echo "$(wc -l <"$tmp/unreached") product functions no program reaches"
