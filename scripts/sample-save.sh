#!/usr/bin/env bash
# Writes a busy game's save into a data folder: player level 9, twelve soldiers of levels 1 to 8 in
# the grid and nine of them on the shooting spots, last played now; as a player who got there has
# it: eight soldier types reached, the targets they open (one per four types) unlocked and on the
# range, the tutorial done. For screenshots, benchmarks and trying the range at full load without
# playing up to it.
# Usage: scripts/sample-save.sh DATA_DIR [build-dir]   then   rangemerge --data-dir DATA_DIR
set -euo pipefail
dir=${1:?usage: scripts/sample-save.sh DATA_DIR [build-dir]}
build=${2:-build}
if [ -e "$dir/PlayerSave" ]; then
    echo "sample-save: $dir already holds a save; pick an empty folder" >&2
    exit 2
fi
if [ ! -x "$build/rangemerge" ]; then
    echo "sample-save: no game at $build/rangemerge; build it first (make build)" >&2
    exit 2
fi
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
# A new game's save from a one-frame headless run, then filled in.
"$build/rangemerge" --headless --frames 1 --seed 1 --data-dir "$base" >/dev/null 2>&1
now=$(date +"%m/%d/%Y %H:%M:%S")
mkdir -p "$dir"
sed -e 's/"playerCurrentStats":{[^}]*}/"playerCurrentStats":{"playerlevel":9,"exp":40}/' \
    -e 's/"soldierTileIndexList":\[\]/"soldierTileIndexList":[0,1,2,3,4,5,6,7,8,9,10,11]/' \
    -e 's/"soldierLevelList":\[\]/"soldierLevelList":[0,1,2,3,4,5,6,7,0,1,2,3]/' \
    -e 's/"newSoldierIndex":[0-9]*/"newSoldierIndex":8/' \
    -e 's/"targetIndexSpawnedList":\[[^]]*\]/"targetIndexSpawnedList":[0,1,2]/' \
    -e 's/"topCodexAvailableList":\[[^]]*\]/"topCodexAvailableList":[]/' \
    -e 's/"topCodexUnlockedList":\[[^]]*\]/"topCodexUnlockedList":[0,4,8]/' \
    -e 's/"isTutorialOn":true/"isTutorialOn":false/' \
    -e 's/"soldierTrainingIndex":\[\]/"soldierTrainingIndex":[0,1,2,3,4,5,6,7,8]/' \
    -e 's/"soldierTrainingSpot":\[\]/"soldierTrainingSpot":[0,1,2,3,4,5,6,7,8]/' \
    -e "s|\"lastActiveTime\":\"[^\"]*\"|\"lastActiveTime\":\"$now\"|" \
    "$base/PlayerSave" >"$dir/PlayerSave"
