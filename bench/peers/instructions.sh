#!/bin/sh
# Instructions per bus operation of each workload of vegadrv_peers, counted
# by callgrind: vegadrv's draw and the floor loop's replay of the same bus
# operations, one each, deterministic where the times are not.
#
#   bench/peers/instructions.sh [BUILD_DIR] [--only TEXT]
set -eu
build=${1:-build/default}
[ $# -gt 0 ] && shift
peers="$build/bench/vegadrv_peers"
[ -x "$peers" ] || { echo "instructions.sh: no $peers (build the bench first)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$dir/counts" "$peers" --instructions "$@" >"$dir/log" 2>&1 ||
    { cat "$dir/log" >&2; exit 1; }
# Each dump is named "vegadrv|WORKLOAD|BUS OPS" or "floor|WORKLOAD|BUS OPS".
for f in $(cd "$dir" && ls counts.* | sort -t. -k2 -n); do
    f="$dir/$f"
    grep -a -e '^desc: Trigger: Client Request: ' -e '^totals: ' "$f" | tr '\n' ' '
    echo
done | sed 's/^desc: Trigger: Client Request: //; s/ totals: / /' | awk -F'|' '
    BEGIN { printf "%-48s %10s %14s %14s %12s %9s\n", "workload", "bus ops", "vegadrv", "floor", "vegadrv/op", "floor/op" }
    NF == 3 {
        split($3, rest, " "); ops = rest[1]; n = rest[2]
        if ($1 == "vegadrv") { name[++rows] = $2; bus[rows] = ops; mine[rows] = n }
        else floor[rows] = n
    }
    END {
        for (i = 1; i <= rows; ++i)
            printf "%-48s %10d %14d %14d %12.2f %9.2f\n", name[i], bus[i], mine[i], floor[i], mine[i] / bus[i], floor[i] / bus[i]
    }'
