#!/usr/bin/env bash
# The libFuzzer targets of build-san (every executable build-san/fuzz/fuzz_*), in two modes.
#
#   scripts/fuzz.sh check [JOBS]
#       The gate of `make test`: gives the same verdict for the same commit on any machine.
#       For each target, every stored input is run once (tests/fuzz/seeds/<target>/ and
#       tests/fuzz/corpus/<target>/, whichever exist), then a fixed run of FUZZ_RUNS inputs
#       (default 5000) from the fixed seed FUZZ_SEED (default 1), which starts from those
#       inputs only and keeps what it makes in build-san/fuzz-check/, emptied first. The time
#       limit per input is generous, so that a loaded machine does not change the verdict.
#
#   scripts/fuzz.sh explore [SECONDS [JOBS]]
#       Exploratory fuzzing, SECONDS per target (default 600), from a random seed, growing the
#       corpus in .fuzz/<target>/corpus/ from one run to the next. The run goes on past a
#       finding; findings land in .fuzz/<target>/artifacts/ and are listed at the end. Mend
#       each one and copy the input into tests/fuzz/seeds/<target>/, so that `check` replays it
#       from then on.
#
# JOBS targets run side by side (default: all cores). FUZZ_TARGETS, a space-separated list of
# target names, limits either mode to those targets; FUZZ_BIN names another folder of targets
# (default build-san/fuzz), say a copy that a long run uses while the tree is built again.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
    check)
        jobs=${2:-$(nproc)}
        ;;
    explore)
        seconds=${2:-600}
        jobs=${3:-$(nproc)}
        ;;
    *)
        echo "usage: scripts/fuzz.sh check [JOBS] | explore [SECONDS [JOBS]]" >&2
        exit 2
        ;;
esac

bin=${FUZZ_BIN:-build-san/fuzz}
targets=$(find "$bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ -n "${FUZZ_TARGETS:-}" ]; then
    wanted=" $FUZZ_TARGETS "
    targets=$(for t in $targets; do
        if [[ "$wanted" == *" $(basename "$t") "* ]]; then echo "$t"; fi
    done)
fi
[ -n "$targets" ] || { echo "no fuzz targets in $bin (build the sanitizer tree)"; exit 1; }

# stored_dirs NAME: the target's stored input folders that exist.
stored_dirs() {
    local dir
    for dir in "tests/fuzz/seeds/$1" "tests/fuzz/corpus/$1"; do
        [ -d "$dir" ] && echo "$dir"
    done
    return 0
}

# The flags both modes share: memory bound, and no leak of a finding into a stored folder.
common=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=0)

check_one() {
    local exe=$1 name out log stored
    name=$(basename "$exe")
    out=build-san/fuzz-check/$name
    log=$out.log
    rm -rf "$out"
    mkdir -p "$out/corpus" "$out/artifacts"
    mapfile -t stored < <(stored_dirs "$name")
    local inputs=()
    if [ "${#stored[@]}" -gt 0 ]; then
        mapfile -t inputs < <(find "${stored[@]}" -type f | sort)
    fi
    # Every stored input once, each on its own, so a failure names its file.
    if [ "${#inputs[@]}" -gt 0 ] &&
        ! "$exe" "${common[@]}" -timeout=120 -artifact_prefix="$out/artifacts/" "${inputs[@]}" \
            >"$log" 2>&1; then
        echo "  $name: FAILED on a stored input"
        tail -n 40 "$log"
        return 1
    fi
    # The fixed run: the first folder is the empty one it writes to, the stored ones are read.
    # Without the table of recent comparisons, whose operands hold addresses that differ from
    # one process to the next, the mutations depend on the seed and the coverage alone.
    # The same holds for addresses that some code orders or hashes by: the run goes without
    # address space randomisation where the system allows it.
    local fixed=(-seed="${FUZZ_SEED:-1}" -runs="${FUZZ_RUNS:-5000}" -use_cmp=0) same=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        same=(setarch "$(uname -m)" -R)
    fi
    if ! "${same[@]}" "$exe" "${common[@]}" "${fixed[@]}" -timeout=120 \
        -artifact_prefix="$out/artifacts/" \
        "$out/corpus" "${stored[@]}" >>"$log" 2>&1; then
        echo "  $name: FAILED in the fixed run (seed ${FUZZ_SEED:-1})"
        tail -n 40 "$log"
        return 1
    fi
    echo "  $name: ok (${#inputs[@]} stored inputs, ${FUZZ_RUNS:-5000} runs)"
}

explore_one() {
    local exe=$1 seconds=$2 name dir stored found
    name=$(basename "$exe")
    dir=.fuzz/$name
    mkdir -p "$dir/corpus" "$dir/artifacts"
    mapfile -t stored < <(stored_dirs "$name")
    # Fork mode with the ignore flags goes on after a crash, a timeout or running out of
    # memory, so one run reports every kind of finding it meets.
    "$exe" "${common[@]}" -timeout=10 -max_total_time="$seconds" -fork=1 -ignore_crashes=1 \
        -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$dir/artifacts/" \
        "$dir/corpus" "${stored[@]}" >"$dir/log" 2>&1 || true
    found=$(find "$dir/artifacts" -type f -newer "$dir/log.start" 2>/dev/null | sort)
    if [ -n "$found" ]; then
        echo "  $name: $(echo "$found" | wc -l) FINDINGS (log $dir/log), the first:"
        echo "$found" | head -n 5 | sed 's/^/    /'
        return 1
    fi
    echo "  $name: nothing found in ${seconds}s ($(find "$dir/corpus" -type f | wc -l) inputs)"
}

export -f check_one explore_one stored_dirs
export common_flags="${common[*]}"
status=0
if [ "$mode" = check ]; then
    echo "$targets" | xargs -P "$jobs" -I{} bash -c 'common=($common_flags); check_one "$1"' _ {} ||
        status=1
else
    for t in $targets; do
        mkdir -p ".fuzz/$(basename "$t")"
        touch ".fuzz/$(basename "$t")/log.start"
    done
    echo "$targets" | xargs -P "$jobs" -I{} bash -c 'common=($common_flags); explore_one "$1" "$2"' \
        _ {} "$seconds" || status=1
    [ "$status" -eq 0 ] || echo "== findings: mend them, then copy each input into tests/fuzz/seeds/<target>/"
fi
exit "$status"
