#!/usr/bin/env bash
# Runs the same tween work in our engine (BM_TweenUpdate) and in tween.js under Node, and prints
# both rates and their ratio. Usage: bench/tween-compare.sh BUILD_DIR [TWEENS]
set -euo pipefail
build=${1:?usage: tween-compare.sh BUILD_DIR [TWEENS]}
count=${2:-1000}
here=$(cd "$(dirname "$0")" && pwd)
case "$count" in
    ''|*[!0-9]*) echo "tween-compare: TWEENS must be a whole number, not '$count'" >&2; exit 2 ;;
esac
bench="$build/rangemerge_bench"
[ -x "$bench" ] || { echo "tween-compare: $bench is missing; build with 'make bench'" >&2; exit 1; }
if [ ! -d "$here/tweenjs/node_modules/@tweenjs/tween.js" ]; then
    npm ci --prefix "$here/tweenjs" --no-audit --no-fund >/dev/null
fi

ours=$("$bench" --benchmark_filter="^BM_TweenUpdate/$count\$" --benchmark_min_time=1 --benchmark_format=json |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const b=JSON.parse(s).benchmarks[0];
        if(!b){process.exit(1)}console.log(b.items_per_second)})') ||
    { echo "tween-compare: BM_TweenUpdate/$count gave no figure" >&2; exit 1; }
theirs=$(node "$here/tweenjs/bench.mjs" "$count" 2)
node -e '
const ours = Number(process.argv[1]);
const theirs = JSON.parse(process.argv[2]);
const m = (v) => (v / 1e6).toFixed(1) + " M";
console.log(`tweens running:            ${theirs.tweens}`);
console.log(`rangemerge tween engine:   ${m(ours)} tween updates/s`);
console.log(`tween.js ${theirs.version} (Node ${process.versions.node}): ${m(theirs.updatesPerSecond)} tween updates/s`);
console.log(`ratio (ours / tween.js):   ${(ours / theirs.updatesPerSecond).toFixed(2)}`);
' "$ours" "$theirs"
