#!/usr/bin/env bash
# Runs each fuzz target for a fixed time on the seed corpus and fails on any
# finding (libFuzzer exits non-zero and leaves crash-*/leak-*/timeout-* files).
#   tests/fuzz/run.sh [SECONDS] [BUILD_DIR]
# With FUZZ_RUNS=N each target instead runs exactly N inputs from the fixed
# seed FUZZ_SEED (default 1), so a run gives the same answer every time, as
# CI needs; SECONDS then only caps the time.
# Build first: cmake --workflow --preset fuzz. For a longer search, give more
# seconds, or run a target yourself with a corpus folder of your own:
#   build/fuzz/tests/fuzz/vegadrv_fuzz_run -dict=tests/fuzz/script.dict my-corpus tests/fuzz/corpus/run
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in parse run; do
    binary=$build/tests/fuzz/vegadrv_fuzz_$target
    [[ -x $binary ]] || { echo "no $binary: build the fuzz preset first" >&2; exit 2; }
    seeds=("$here/corpus/$target")
    [[ $target == parse ]] && seeds+=("$root/examples")
    # New inputs go to a scratch corpus; the seed folders are only read.
    mkdir -p "$work/$target"
    echo "== $target for ${seconds}s"
    limits=(-max_total_time="$seconds" -seed="${FUZZ_SEED:-1}")
    [[ -n ${FUZZ_RUNS:-} ]] && limits+=(-runs="$FUZZ_RUNS")
    if ! (cd "$work" && "$binary" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
            -dict="$here/script.dict" -print_final_stats=1 -artifact_prefix="$work/$target-" \
            "$work/$target" "${seeds[@]}"); then
        echo "== $target found a fault; the input:" >&2
        for f in "$work/$target"-*; do [[ -e $f ]] && { echo "$f" >&2; od -c "$f" | head -20 >&2; cp "$f" "$root/" || true; }; done
        status=1
    fi
done
exit $status
