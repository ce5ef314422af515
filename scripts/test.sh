#!/usr/bin/env bash
# Installs what is missing, then builds three trees and runs every test in each: the usual
# RelWithDebInfo tree, the optimised release tree (GCC warns of more at -O3; benchmarks built),
# the clang tree with the address and undefined sanitizers and the libFuzzer targets, and the
# web app's WebAssembly tree (built beside the others once the usual tree is there).
# The trees are built one after the other, each with every job; a tree's tests start as soon
# as it is built, beside the next build, and the fuzz targets run side by side, one per job,
# beside the sanitizer tree's tests: every stored input once and a fixed run from a fixed seed
# (scripts/fuzz.sh check), so one commit always gives one verdict. Exploratory fuzzing is
# `make fuzz`, not part of this. Each stage writes its log to build-logs/STAGE.log and
# prints a line with its time when it ends; when a stage fails no new stage starts, the failed
# stages' log tails are printed and the script fails.
#   FUZZ          0 skips the fuzz stage (default 1)
#   FUZZ_RUNS     inputs of each target's fixed run (default 5000, scripts/fuzz.sh)
#   JOBS          parallel jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
fuzz=${FUZZ:-1}
logs=build-logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.failed
started=$SECONDS

minutes() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

# stage NAME COMMAND...: runs the command with its output in $logs/NAME.log and prints one line
# with its time; a failure leaves $logs/NAME.failed.
stage() {
    local name=$1 t0=$SECONDS
    shift
    if "$@" >"$logs/$name.log" 2>&1; then
        printf '  ok      %-22s %s\n' "$name" "$(minutes $((SECONDS - t0)))"
    else
        printf '  FAILED  %-22s %s  (%s)\n' "$name" "$(minutes $((SECONDS - t0)))" "$logs/$name.log"
        touch "$logs/$name.failed"
        return 1
    fi
}

failed() {
    compgen -G "$logs/*.failed" >/dev/null
}

# later NAME COMMAND...: the stage in the background.
pids=()
later() {
    stage "$@" &
    pids+=($!)
}

# build_tree DIR CMAKE-OPTIONS...: configures and builds one tree.
build_tree() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j "$jobs"
}

unit_tests() {  # DIR TIMEOUT
    (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout "$2")
}

# The web app: the WebAssembly tree (libraries from Debian's sources, cached by version), its
# unit test programs under node and the end-to-end test in headless Chromium.
web_tests() {
    JOBS=$jobs scripts/web-build.sh build-web build && unit_tests build-web 900
}

san_tests() {
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        unit_tests build-san 1200
}

echo "== make test: $jobs jobs, logs in $logs/"
stage deps scripts/install-deps.sh --web || true
if ! failed; then
    stage build build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo && later tests unit_tests build 600
fi
if ! failed; then
    later web web_tests
fi
if ! failed; then
    stage build-release build_tree build-release -DCMAKE_BUILD_TYPE=Release -DKLETKA_BENCH=ON &&
        later tests-release unit_tests build-release 600
fi
if ! failed; then
    if stage build-san build_tree build-san -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
        -DCMAKE_CXX_COMPILER=clang++-14 -DKLETKA_SANITIZE=ON -DKLETKA_FUZZ=ON -DKLETKA_BENCH=OFF; then
        later tests-san san_tests
        if [ "$fuzz" != 0 ]; then
            later fuzz scripts/fuzz.sh check "$jobs"
        fi
    fi
fi
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

total=$(minutes $((SECONDS - started)))
if failed; then
    for f in "$logs"/*.failed; do
        name=$(basename "$f" .failed)
        echo
        echo "== $name failed; the end of $logs/$name.log:"
        tail -n 40 "$logs/$name.log"
    done
    echo
    echo "== FAILED after $total"
    exit 1
fi
echo "== all tests passed in $total"
