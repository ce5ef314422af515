#!/bin/sh
# Runs a test program (one case, or the listing of its cases) with a home and a temporary folder
# of its own under BASE, so that the cases of one program run side by side. The folders go when
# it passes; a failing case keeps them and names them.
# Usage: case-folders.sh BASE PROGRAM [ARGUMENTS...]
set -u
base=$1
shift
mkdir -p "$base"
dir=$(mktemp -d "$base/case.XXXXXX") || exit 1
mkdir "$dir/home" "$dir/tmp"
XDG_DATA_HOME=$dir/home HOME=$dir/home TMPDIR=$dir/tmp TEST_TMPDIR=$dir/tmp/ "$@"
rc=$?
if [ "$rc" -eq 0 ]; then
    rm -rf "$dir"
else
    echo "the case's folders are kept in $dir" >&2
fi
exit "$rc"
