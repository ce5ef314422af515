#!/usr/bin/env bash
# Counts the process-wide state of the sources: the call sites of each singleton accessor
# (`X::instance(...)`, `X::getInstance(...)`; definitions left out) and the changeable
# variables that outlive a call (file-scope variables, static data members, function-local
# statics), per file.
# A heuristic over the text (one declaration a line, as clang-format lays them out); const and
# constexpr ones are left out. Usage: scripts/count-state.sh [DIR ...] (default: src).
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=("$@")
[ ${#dirs[@]} -gt 0 ] || dirs=(src)

echo "== singleton call sites (class: count)"
grep -rhE --include='*.cpp' --include='*.h' '\b[A-Za-z_][A-Za-z0-9_]*::(instance|getInstance)\(' \
    "${dirs[@]}" | grep -vE '^[A-Za-z].*[ *&][A-Za-z_][A-Za-z0-9_]*::(instance|getInstance)\([^)]*\) *\{' |
    grep -oE '\b[A-Za-z_][A-Za-z0-9_]*::(instance|getInstance)\(' | sed -E 's/::.*//' | sort | uniq -c | sort -k1,1nr -k2 |
    awk '{printf "%6d  %s\n", $1, $2; n += $1} END {printf "%6d  total\n", n}'

# "file:line:declaration" -> "file name": the initializer, comment and array bounds dropped.
names() {
    sed -E 's|//.*$||; s/^([^:]+):[0-9]+:/\1 /; s/ *(=|\{).*$//; s/ *;? *$//; s/\[[^]]*\]$//' |
        sed -E 's/^([^ ]+) .*[ *&]([A-Za-z_][A-Za-z0-9_]*)$/\1 \2/'
}

echo "== changeable statics (file: count  names)"
{
    # Variables at namespace scope (the sources do not indent namespaces).
    grep -rnE --include='*.cpp' --include='*.h' \
        '^(static |thread_local )?[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?( = [^;]*| ?\{[^}]*\})?;$' \
        "${dirs[@]}" |
        grep -vE ':[0-9]+:(static )?(const|constexpr|using|typedef|return|extern|friend|class|struct|union|enum|namespace|template|inline constexpr)\b' |
        names || true
    # Static data members and function-local statics.
    grep -rnE --include='*.cpp' --include='*.h' '^\s+(inline )?static [^()]*(=|;|\{)' "${dirs[@]}" |
        grep -vE ':[0-9]+:\s+(inline )?static (const|constexpr|inline constexpr)\b' |
        names || true
    # Function-local statics made by a constructor call, `static T name(arguments);` (in a
    # source file, indented: a declaration of a function there is not).
    grep -rnE --include='*.cpp' '^\s+static [A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]+[A-Za-z_][A-Za-z0-9_]*\(.*\);$' \
        "${dirs[@]}" |
        grep -vE ':[0-9]+:\s+static (const|constexpr)\b' |
        sed -E 's/\(.*$//' | names || true
} | sort | awk '
    { names[$1] = names[$1] " " $2; count[$1]++; n++ }
    END { for (f in count) printf "%6d  %s:%s\n", count[f], f, names[f]; printf "%6d  total\n", n }' |
    sort -k2
