#!/usr/bin/env bash
# Records the golden session's two scripts anew, for a change that moves what the scripts press
# (a new layout, new panels): after the scripted opening, the greedy bot plays each session headless
# over the save the one before left, and its play is recorded, so replaying them gives one game.
# Then refresh the checked-in save (the golden test says how) and look at what the scripts do.
#
# Usage: tests/app/golden/record.sh [path to the rangemerge binary, default build/rangemerge]
set -euo pipefail
cd "$(dirname "$0")/../../.."
game=${1:-build/rangemerge}
here=tests/app/golden
play=$(mktemp -d)
trap 'rm -rf "$play"' EXIT

# Same seeds, clocks and lengths as GoldenSessionTest's sessions. The opening is written by hand:
# a new player's first two purchases, where the tutorial's finger asks for them (the first and the
# last cell); the bot then follows the tutorial on from its merge. A session is recorded over the
# save the replay of the ones before leaves, as the test plays them.
replay() { # script seed clock folder
    "$game" --headless --script "$here/$1" --seconds 1 --seed "$2" --now "$3" --data-dir "$4" >/dev/null
}
record() { # script seed clock folder
    "$game" --headless --bot greedy --seed "$2" --now "$3" --seconds 300 --record "$here/$1" --data-dir "$4" \
        >/dev/null
}
replay opening.jsonl 10 2026-03-02T08:59:00 "$play/one"
record session1.jsonl 11 2026-03-02T09:00:00 "$play/one"
replay opening.jsonl 10 2026-03-02T08:59:00 "$play/two"
replay session1.jsonl 11 2026-03-02T09:00:00 "$play/two"
record session2.jsonl 12 2026-03-02T09:06:00 "$play/two"
echo "recorded $here/session1.jsonl and $here/session2.jsonl"
