#!/usr/bin/env bash
# The kill test at benchmark size: a game saving in a loop killed with SIGKILL 10,000 times (or
# $RANGEMERGE_KILLS), every remaining save started and checked. About a quarter of an hour.
# Usage: bench/save-kill.sh [build-dir]   (after make build)
set -euo pipefail
build=${1:-build}
RANGEMERGE_KILLS=${RANGEMERGE_KILLS:-10000} "$build/save_kill_test" "${@:2}"
