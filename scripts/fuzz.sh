#!/usr/bin/env bash
# Runs every libFuzzer target of build-san for a bounded time, side by side, one per job.
#   scripts/fuzz.sh [SECONDS [JOBS]]   seconds per target (default 45), targets at once (default:
#                                      all cores)
# Seeds come from tests/fuzz/seeds/<target>/ when present; findings go to .fuzz/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
jobs=${2:-$(nproc)}
targets=$(find build-san/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }

run_one() {
    local exe=$1 seconds=$2 name corpus seeds
    name=$(basename "$exe")
    corpus=.fuzz/$name/corpus
    mkdir -p "$corpus" ".fuzz/$name/artifacts"
    seeds=tests/fuzz/seeds/$name
    [ -d "$seeds" ] || seeds=
    if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix=".fuzz/$name/artifacts/" "$corpus" $seeds >".fuzz/$name/log" 2>&1; then
        echo "  $name: ok ($(grep -c . "$corpus"/* 2>/dev/null | wc -l) inputs)"
    else
        echo "  $name: FAILED"; tail -n 40 ".fuzz/$name/log"; return 1
    fi
}
export -f run_one
echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds"
