#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang under ASan+UBSan and runs each for a bounded
# time, JOBS at a time, from a seed corpus of real saves and the shipped designer tables.
# Usage: scripts/fuzz.sh [fuzz-build-dir] [game-build-dir]
#   FUZZ_SECONDS (default 60) per target, JOBS (default 4) targets at once.
# A crash leaves its input in the fuzz build's artifacts/ folder and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fuzz}
game=${2:-build}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-4}
readers=(PlayerSave PlayerData SoldierBaseData GameData GameManager Currency Shop)

# Warnings are the gcc build's gate; clang's differ, so they do not stop the fuzzing.
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DRANGEMERGE_WERROR=OFF -DRANGEMERGE_TESTS=OFF -DRANGEMERGE_FUZZ=ON \
      -DRANGEMERGE_SANITIZE=address,undefined >/dev/null
cmake --build "$out" -j "$jobs" --target "${readers[@]/#/fuzz_}"

# Seeds: the golden session's save, a new player's and a busy player's save from the game built
# at $game (when there is one), and each table as shipped.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/PlayerSave"
cp tests/app/golden/PlayerSave.golden "$seeds/PlayerSave/golden"
if [ -x "$game/rangemerge" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    "$game/rangemerge" --headless --frames 1 --seed 1 --data-dir "$scratch/new" >/dev/null 2>&1 || true
    [ -f "$scratch/new/PlayerSave" ] && cp "$scratch/new/PlayerSave" "$seeds/PlayerSave/new-player"
    bash scripts/sample-save.sh "$scratch/busy" "$game" >/dev/null 2>&1 || true
    [ -f "$scratch/busy/PlayerSave" ] && cp "$scratch/busy/PlayerSave" "$seeds/PlayerSave/busy-player"
fi
declare -A table=([PlayerData]=data/GameSettings/PlayerData.json [SoldierBaseData]=data/GameSettings/SoldierBaseData.json
                  [GameData]=data/GameData.json [GameManager]=data/Designer/GameManager.json
                  [Currency]=data/Designer/Currency.json [Shop]=data/Designer/Shop.json)
for r in "${!table[@]}"; do
    mkdir -p "$seeds/$r"
    cp "${table[$r]}" "$seeds/$r/shipped"
done

mkdir -p "$out/artifacts" "$out/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
run() {
    local r=$1
    mkdir -p "$out/corpus/$r"
    "$out/fuzz_$r" "$out/corpus/$r" "$seeds/$r" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$r-" >"$out/logs/$r.log" 2>&1
}
export -f run
export out seeds seconds
echo "fuzz: ${#readers[@]} targets, ${seconds} s each, ${jobs} at a time"
status=0
printf '%s\n' "${readers[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}' || status=$?
for r in "${readers[@]}"; do
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$r.log" | tail -1)
    echo "fuzz_$r: ${execs:-?} executions"
done
if [ "$status" -ne 0 ]; then
    echo "fuzz: a target failed; its log is in $out/logs, its input in $out/artifacts" >&2
    grep -l -E 'ERROR|runtime error|deadly signal' "$out"/logs/*.log >&2 || true
    exit 1
fi
