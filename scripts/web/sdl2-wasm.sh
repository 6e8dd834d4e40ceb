#!/usr/bin/env bash
# SDL2 for WebAssembly, built from Debian's own source package of the system's SDL2 (2.26.5 on
# Debian 12), once per machine: the result is cached under SDL2_WASM_CACHE (default
# ~/.cache/rangemerge/sdl2-wasm-<version>) and reused while its stamp is there.
# Prints the install prefix (include/, lib/libSDL2.a) on its last line.
# Usage: scripts/web/sdl2-wasm.sh
set -euo pipefail

version=${SDL2_VERSION:-2.26.5}
cache=${SDL2_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rangemerge/sdl2-wasm-$version}
prefix="$cache/prefix"
stamp="$prefix/.built"

fail()
{
    echo "sdl2-wasm: FAILED: $*" >&2
    exit 1
}

if [ -f "$stamp" ] && [ -f "$prefix/lib/libSDL2.a" ]; then
    echo "$prefix"
    exit 0
fi

for tool in apt-get dpkg-source emcmake emmake cmake; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (scripts/install-deps.sh web)"
done
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

rm -rf "$cache/src" "$cache/build" "$prefix"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src"

# The source package through a private apt state: a deb-src list of Debian's own archive beside
# the system's configuration, which stays untouched.
list="$cache/apt/sources.list"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$list"
echo "deb-src http://deb.debian.org/debian-security bookworm-security main" >>"$list"
apt_opts=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=/nonexistent"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache::Archives=$cache/apt/archives"
          -o "Debug::NoLocking=1")
# As root apt would hand the download to its own user, who cannot write into this cache.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o "APT::Sandbox::User=root")
echo "sdl2-wasm: fetching Debian's source package of SDL2 $version" >&2
apt-get "${apt_opts[@]}" update -qq >&2 || fail "apt-get update of the private deb-src list"
(cd "$cache/src" && apt-get "${apt_opts[@]}" source -qq "libsdl2=$version+dfsg-1" >&2 \
    || apt-get "${apt_opts[@]}" source -qq libsdl2 >&2) || fail "apt-get source libsdl2"
srcdir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name 'libsdl2-*' | head -n 1)
[ -n "$srcdir" ] && [ -f "$srcdir/CMakeLists.txt" ] || fail "no unpacked SDL2 source in $cache/src"
grep -q "set(SDL_MICRO_VERSION ${version##*.})" "$srcdir/CMakeLists.txt" \
    || echo "sdl2-wasm: note: the source package is not SDL2 $version" >&2

# No threads: the page runs from any static host, without the cross-origin isolation that
# shared memory needs.
echo "sdl2-wasm: configuring (a few minutes, once per machine)" >&2
emcmake cmake -S "$srcdir" -B "$cache/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$cache/configure.log" 2>&1 \
    || { tail -n 30 "$cache/configure.log" >&2; fail "configuring SDL2 (log: $cache/configure.log)"; }
echo "sdl2-wasm: compiling" >&2
emmake cmake --build "$cache/build" -j "${JOBS:-4}" >"$cache/build.log" 2>&1 \
    || { tail -n 30 "$cache/build.log" >&2; fail "compiling SDL2 (log: $cache/build.log)"; }
cmake --install "$cache/build" >"$cache/install.log" 2>&1 || fail "installing SDL2 into $prefix"
[ -f "$prefix/lib/libSDL2.a" ] || fail "no libSDL2.a in $prefix/lib"
echo "$version" >"$stamp"
echo "$prefix"
