#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, and nothing that is already there.
# Usage: scripts/install-deps.sh [build|test|bench|fuzz|wasm|web|sim|format]...   (default: build)
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

build_pkgs=(build-essential cmake nlohmann-json3-dev libsdl2-dev libstb-dev fonts-dejavu-core ccache libnotify-bin)
test_pkgs=(googletest libgtest-dev libgmock-dev xvfb xauth libgl1-mesa-dri libegl-mesa0)
bench_pkgs=(libbenchmark-dev nodejs npm xvfb xauth libgl1-mesa-dri)
fuzz_pkgs=(clang libclang-rt-14-dev)
wasm_pkgs=(emscripten nodejs cmake make nlohmann-json3-dev libstb-dev)
# The browser build: SDL2 from Debian's source package (apt-get source needs dpkg-dev), the font it
# preloads (cut down by fontTools), and the browser its test drives.
web_pkgs=(emscripten nodejs npm cmake make nlohmann-json3-dev libstb-dev fonts-dejavu-core dpkg-dev xz-utils
          python3-fonttools chromium)
sim_pkgs=(python3 gnuplot-nox)
format_pkgs=(clang-format git)

wanted=()
for g in "${groups[@]}"; do
    case "$g" in
        build) wanted+=("${build_pkgs[@]}") ;;
        test) wanted+=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
        bench) wanted+=("${build_pkgs[@]}" "${bench_pkgs[@]}") ;;
        fuzz) wanted+=("${build_pkgs[@]}" "${fuzz_pkgs[@]}") ;;
        wasm) wanted+=("${wasm_pkgs[@]}") ;;
        web) wanted+=("${web_pkgs[@]}") ;;
        sim) wanted+=("${build_pkgs[@]}" "${sim_pkgs[@]}") ;;
        format) wanted+=("${format_pkgs[@]}") ;;
        *) echo "install-deps: unknown group '$g' (build, test, bench, fuzz, wasm, web, sim, format)" >&2; exit 2 ;;
    esac
done

# A tool already on the PATH (say a Node.js installed outside Debian) counts as present: asking
# apt for Debian's package over it would only fight the existing install.
provided_by_command() {
    case "$1" in
        nodejs) command -v node >/dev/null 2>&1 ;;
        npm) command -v npm >/dev/null 2>&1 ;;
        python3) command -v python3 >/dev/null 2>&1 ;;
        gnuplot-nox) command -v gnuplot >/dev/null 2>&1 ;;
        *) return 1 ;;
    esac
}

missing=()
for p in "${wanted[@]}"; do
    if provided_by_command "$p"; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
