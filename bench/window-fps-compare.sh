#!/usr/bin/env bash
# Frame rate of the window at 540 x 960 under Xvfb, with the GL renderer (Mesa's software GL) and
# with SDL's software renderer: a full grid of twelve soldiers, nine of them firing on the range,
# vsync off so the figures are the frame cost. Each renderer runs twice: as saved, and with a
# fire-rate boost running, so all nine spots throw their embers (the particles' cost; the range
# draw benchmark adds the targets' effects). Prints the median and 99th percentile frame times.
# Usage: bench/window-fps-compare.sh [build-dir] (SECONDS_PER_RUN=s to change the 15 s runs,
# RENDERERS="opengl" to run one renderer)
set -euo pipefail
build=${1:-build}
seconds=${SECONDS_PER_RUN:-15}
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window-fps: skipped (xvfb-run is not installed: apt-get install xvfb xauth)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A busy game's save (full grid, nine soldiers on the spots), and the same with a boost running.
bash "$(dirname "$0")/../scripts/sample-save.sh" "$work/sample" "$build"
cp "$work/sample/PlayerSave" "$work/PlayerSave.plain"
sed -e 's/"adBoostTimeScaleTimer":[0-9.]*/"adBoostTimeScaleTimer":900.0/' "$work/PlayerSave.plain" \
    >"$work/PlayerSave.boost"

for renderer in ${RENDERERS:-opengl software}; do
    for load in plain boost; do
        mkdir -p "$work/$renderer-$load"
        cp "$work/PlayerSave.$load" "$work/$renderer-$load/PlayerSave"
        echo "== $renderer renderer, $load"
        SDL_RENDER_VSYNC=0 SDL_RENDER_DRIVER=$renderer \
            xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$build/rangemerge" --seconds "$seconds" --mute --seed 1 --window 540x960 \
            --data-dir "$work/$renderer-$load" 2>/dev/null | grep -E "drawn:|frames:"
    done
done
