#!/usr/bin/env bash
# Runs the benchmarks: the C++ bench binary, then every comparison script beside it.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
"$build/rangemerge_bench" --benchmark_counters_tabular=true
for compare in "$here"/*-compare.sh; do
    [ -e "$compare" ] || continue
    echo
    echo "== $(basename "$compare")"
    bash "$compare" "$build"
done
