#!/usr/bin/env bash
# Installs what is missing, builds, runs every unit test, builds the optimised release tree
# (GCC warns of more at -O3) and runs the tests there too, then the sanitizer build of the tests
# and a bounded run of every fuzz target.
#   FUZZ_SECONDS  seconds per fuzz target (default 60; 0 skips fuzzing)
#   JOBS          parallel build jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}

scripts/install-deps.sh

echo "== build (release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
echo "== unit tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== build (optimised release, benchmarks included)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKLETKA_BENCH=ON >/dev/null
cmake --build build-release -j "$jobs"
echo "== unit tests (optimised release)"
(cd build-release && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== build (address + undefined sanitizers, libFuzzer targets)"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKLETKA_SANITIZE=ON -DKLETKA_FUZZ=ON -DKLETKA_BENCH=OFF >/dev/null
cmake --build build-san -j "$jobs"
echo "== unit tests under sanitizers"
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$jobs" --timeout 1200)

if [ "$fuzz_seconds" -gt 0 ]; then
    echo "== fuzzing, ${fuzz_seconds}s per target"
    scripts/fuzz.sh "$fuzz_seconds"
fi
echo "== all tests passed"
