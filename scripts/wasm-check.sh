#!/usr/bin/env bash
# Browser-build check: compiles the engine layer and the game with Emscripten, links the headless
# smoke run and runs it under Node. Incremental: a rerun with no change only reruns the smoke run.
# Usage: scripts/wasm-check.sh            (WASM_BUILD=dir, SMOKE_SECONDS=s, JOBS=n to override)
set -euo pipefail
cd "$(dirname "$0")/.."

out=${WASM_BUILD:-build-wasm}
seconds=${SMOKE_SECONDS:-10}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

fail()
{
    echo "wasm-check: FAILED: $*" >&2
    exit 1
}

for tool in em++ node cmake make; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (scripts/install-deps.sh wasm)"
done
# Debian's Emscripten runs its JavaScript parts on the machine's Node, which does not look in
# Debian's own node modules folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Only the library folders the code needs: the whole of /usr/include would shadow Emscripten's
# own C and C++ headers.
mkdir -p "$out/include"
[ -d /usr/include/nlohmann ] || fail "nlohmann-json headers are missing (apt-get install nlohmann-json3-dev)"
for lib in nlohmann stb; do
    if [ -d "/usr/include/$lib" ]; then
        ln -sfn "/usr/include/$lib" "$out/include/$lib"
    fi
done

case "$out" in
    /*) generated="$out/generated/EmbeddedData.cpp" ;;
    *) generated="$PWD/$out/generated/EmbeddedData.cpp" ;;
esac
cmake -DDATA_DIR="$PWD/data" -DOUT="$generated" -P cmake/EmbedData.cmake \
    || fail "embedding the data folder"

mk=(make -s --no-print-directory -f scripts/wasm/wasm.mk OUT="$out" -j "$jobs")
"${mk[@]}" objects || fail "compile (see the compiler messages above)"
"${mk[@]}" all || fail "link (see the linker messages above)"

echo "wasm-check: running the smoke run under Node (${seconds} s simulated)"
status=0
timeout 120 node --no-experimental-fetch "$out/rangemerge-smoke.js" --seconds "$seconds" || status=$?
if [ "$status" -eq 124 ]; then
    fail "smoke run timed out after 120 s (a thread waiting on another that never answers?)"
elif [ "$status" -ne 0 ]; then
    fail "smoke run under Node exited with status $status"
fi
echo "wasm-check: OK"
