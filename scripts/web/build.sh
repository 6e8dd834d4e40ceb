#!/usr/bin/env bash
# The browser build: SDL2 for WebAssembly (built once per machine, scripts/web/sdl2-wasm.sh), the
# game compiled with Emscripten and linked with it into a static site in build/web/, and the same
# site with the browser test's hooks in build/web-test/. Incremental.
# Usage: scripts/web/build.sh        (WEB_BUILD=dir, JOBS=n to override)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${WEB_BUILD:-build}
jobs=${JOBS:-4}
font=${RANGEMERGE_WEB_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}

fail()
{
    echo "web: FAILED: $*" >&2
    exit 1
}

for tool in em++ node make; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (scripts/install-deps.sh web)"
done
[ -f "$font" ] || fail "no font at $font (apt-get install fonts-dejavu-core)"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten runs its clang through ccache when asked (a fresh clone's build is then mostly hits).
if [ -z "${EM_COMPILER_WRAPPER:-}" ] && command -v ccache >/dev/null 2>&1; then
    export EM_COMPILER_WRAPPER=ccache
fi

sdl2=$(JOBS=$jobs bash scripts/web/sdl2-wasm.sh | tail -n 1) || fail "SDL2 for WebAssembly"

out="$build/web-build"
# Only the library folders the code needs: the whole of /usr/include would shadow Emscripten's
# own C and C++ headers.
mkdir -p "$out/include"
for lib in nlohmann stb; do
    [ -d "/usr/include/$lib" ] || fail "/usr/include/$lib is missing (scripts/install-deps.sh web)"
    ln -sfn "/usr/include/$lib" "$out/include/$lib"
done
case "$out" in
    /*) generated="$out/generated/EmbeddedData.cpp" ;;
    *) generated="$PWD/$out/generated/EmbeddedData.cpp" ;;
esac
cmake -DDATA_DIR="$PWD/data" -DOUT="$generated" -P cmake/EmbedData.cmake \
    || fail "embedding the data folder"

# The font cut down to the scripts the game's texts use (Latin, Greek, punctuation, arrows, the
# mathematical and geometric signs, the symbols): a third of the download less. Without fontTools
# the whole font goes in.
subset="$out/font/DejaVuSans.ttf"
if /usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null; then
    if [ ! -f "$subset" ] || [ "$font" -nt "$subset" ] || [ "$0" -nt "$subset" ]; then
        mkdir -p "$out/font"
        /usr/bin/python3 -m fontTools.subset "$font" --output-file="$subset.tmp" --no-hinting --legacy-kern \
            --layout-features=kern --drop-tables+=MATH,GSUB,FFTM \
            --unicodes="U+0020-024F,U+0370-03FF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2300-23FF,U+2500-25FF,U+2600-26FF,U+2700-27BF,U+FFFD" \
            2>/dev/null || fail "cutting down the font"
        mv "$subset.tmp" "$subset"
    fi
    font=$subset
else
    echo "web: note: python3-fonttools is missing; the whole font is preloaded (scripts/install-deps.sh web)" >&2
fi

mk=(make -s --no-print-directory -f scripts/web/web.mk OUT="$out" SITE="$build/web" TEST_SITE="$build/web-test"
    SDL2_PREFIX="$sdl2" FONT="$font" -j "$jobs")
"${mk[@]}" objects || fail "compile (see the compiler messages above)"
"${mk[@]}" all || fail "link (see the linker messages above)"
echo "web: the site is in $build/web/ (make serve to play it)"
