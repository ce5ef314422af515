#!/usr/bin/env bash
# The drawing benchmark natively and in wasm under node, one after the other in one run:
#   scripts/web-bench.sh [WEB-TREE [NATIVE-RELEASE-TREE]]   (default build-web, build-release)
# Prints each benchmark's time in both and the ratio wasm / native.
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
native=${2:-build-release}
[ -x "$native/bench/bench_canvas" ] || native=build
filter=${BENCH_FILTER:-BM_Stroke|BM_PinchFrame/|BM_FrameAfterStroke|BM_BareFill}
run() {
    "$@" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 !~ /^name/ && NF > 4 { gsub(/"/, "", $1); sub(/\/.*/, "", $1)
            ms = $5 == "ns" ? $4 / 1e6 : $5 == "us" ? $4 / 1e3 : $5 == "s" ? $4 * 1e3 : $4
            print $1, ms }'
}
run "$native/bench/bench_canvas" >"$web/bench-native.txt"
run node --no-experimental-fetch "$web/bench/bench_canvas.js" >"$web/bench-wasm.txt"
printf '%-24s %12s %12s %7s\n' benchmark native wasm ratio
join <(sort "$web/bench-native.txt") <(sort "$web/bench-wasm.txt") |
    awk '{ printf "%-24s %9.3f ms %9.3f ms %6.2fx\n", $1, $2, $3, $3 / $2 }'
