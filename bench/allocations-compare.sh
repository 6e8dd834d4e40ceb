#!/usr/bin/env bash
# Heap allocations per simulated second of steady play on the sample save (scripts/sample-save.sh),
# headless and in the window (software renderer, muted, under Xvfb): malloc, calloc and realloc
# counted by a preloaded counter (alloc-count.c) over a short and a long run of the same start;
# the difference over the extra seconds is the steady rate, start-up taken out.
# Usage: bench/allocations-compare.sh [build-dir] [short-seconds] [long-seconds]
set -euo pipefail
build=${1:-build}
short=${2:-10}
long=${3:-40}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/alloc-count.so" "$here/alloc-count.c"
bash "$here/../scripts/sample-save.sh" "$work/base" "$build" >/dev/null

count() { # mode seconds → allocations
    local dir="$work/run-$1-$2"
    rm -rf "$dir"
    cp -r "$work/base" "$dir"
    local args=(--seconds "$2" --seed 1 --data-dir "$dir")
    if [ "$1" = headless ]; then
        LD_PRELOAD="$work/alloc-count.so" "$build/rangemerge" --headless "${args[@]}" 2>&1 >/dev/null |
            sed -n 's/^allocations: //p'
    else
        SDL_RENDER_DRIVER=software LD_PRELOAD="$work/alloc-count.so" xvfb-run -a -s "-screen 0 1200x2000x24" \
            "$build/rangemerge" --window 540x960 --mute "${args[@]}" 2>&1 >/dev/null | sed -n 's/^allocations: //p' |
            tail -1
    fi
}

for mode in headless window; do
    if [ "$mode" = window ] && ! command -v xvfb-run >/dev/null; then
        echo "window: xvfb-run missing, skipped"
        continue
    fi
    a=$(count "$mode" "$short")
    b=$(count "$mode" "$long")
    awk -v m="$mode" -v a="$a" -v b="$b" -v s="$short" -v l="$long" \
        'BEGIN { printf "%s: %d allocations in %d s, %d in %d s: %.1f a simulated second\n", m, a, s, b, l, (b - a) / (l - s) }'
done
