// The tween work of bench/TweenBench.cpp (BM_TweenUpdate) done by tween.js: half the tweens
// scale an object with Back.Out, half move one with Quadratic.Out, 0.5 s each, endless yoyo,
// advanced by 1/60 s frames on a virtual clock. Prints tween updates per second.
import { Easing, Group, Tween } from '@tweenjs/tween.js';
import { readFileSync } from 'node:fs';

const count = Number(process.argv[2] ?? 1000);
const seconds = Number(process.argv[3] ?? 2);
const version = JSON.parse(
    readFileSync(new URL('./node_modules/@tweenjs/tween.js/package.json', import.meta.url))).version;

const group = new Group();
let now = 0;
for (let i = 0; i < count / 2; ++i) {
    const scale = { x: 1, y: 1, z: 1 };
    const position = { x: 0, y: 0, z: 0 };
    group.add(new Tween(scale).to({ x: 1.5, y: 1.5, z: 1.5 }, 500).easing(Easing.Back.Out).repeat(Infinity)
        .yoyo(true).start(now));
    group.add(new Tween(position).to({ x: 100, y: 50, z: 0 }, 500).easing(Easing.Quadratic.Out).repeat(Infinity)
        .yoyo(true).start(now));
}

const frame = 1000 / 60;
for (let i = 0; i < 2000; ++i) { // warm the JIT
    now += frame;
    group.update(now);
}
let frames = 0;
const started = process.hrtime.bigint();
const budget = BigInt(Math.round(seconds * 1e9));
while (process.hrtime.bigint() - started < budget) {
    for (let i = 0; i < 100; ++i) {
        now += frame;
        group.update(now);
    }
    frames += 100;
}
const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
const tweens = Math.floor(count / 2) * 2;
const rate = frames * tweens / elapsed;
console.log(JSON.stringify({ library: 'tween.js', version, tweens, frames, seconds: elapsed, updatesPerSecond: rate }));
