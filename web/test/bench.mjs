// Benchmarks of the web build in headless Chromium (Debian's, software WebGL), served from this
// machine: the page's download size (each file raw, gzip -9 and brotli), the time from navigation
// to the first frame (a cold cache each time), and the frame time at full load (a busy save: nine
// soldiers firing on the range, twelve in the grid) as the game's own work per frame and as the
// browser's frame rate.
//   node web/test/bench.mjs [TEST_SITE] [NATIVE_BUILD]     (the native build makes the busy save)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web/serve.mjs';

const site = process.argv[2] || 'build/web-test';
const nativeBuild = process.argv[3] || 'build';
const PHONE = { width: 390, height: 844 };
const DPR = Number(process.env.DPR || 2); // device pixel ratio
const FIRST_FRAME_RUNS = 5;
const LOAD_SECONDS = 10;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const kib = (n) => (n / 1024).toFixed(0) + ' KiB';

function downloadSize(dir) {
  let raw = 0;
  let gz = 0;
  let br = 0;
  console.log(`download size (${dir}):`);
  for (const name of ['index.html', 'page.js', 'rangemerge.js', 'rangemerge.wasm', 'rangemerge.data']) {
    const bytes = fs.readFileSync(path.join(dir, name));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`  ${name.padEnd(16)} ${kib(bytes.length).padStart(9)} raw ${kib(g).padStart(9)} gzip ${kib(b).padStart(9)} brotli`);
    raw += bytes.length;
    gz += g;
    br += b;
  }
  console.log(`  ${'total'.padEnd(16)} ${kib(raw).padStart(9)} raw ${kib(gz).padStart(9)} gzip ${kib(br).padStart(9)} brotli`);
}

async function firstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < FIRST_FRAME_RUNS; i++) {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.rangemergeFirstFrameMs !== undefined, null, { timeout: 60000 });
    // From the start of the navigation: the page, its three files, compiling and the first frame.
    times.push(await page.evaluate(() => window.rangemergeFirstFrameAt));
    await context.close();
  }
  console.log(`time to first frame: median ${median(times).toFixed(0)} ms (runs: ${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
}

async function fullLoad(browser, url) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rangemerge-busy-'));
  fs.rmSync(dir, { recursive: true });
  execFileSync('bash', ['scripts/sample-save.sh', dir, nativeBuild], { stdio: 'inherit' });
  const save = fs.readFileSync(path.join(dir, 'PlayerSave'), 'utf8');
  fs.rmSync(dir, { recursive: true });

  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.rangemergeFirstFrameMs !== undefined, null, { timeout: 60000 });
  const look = () => page.evaluate(() => JSON.parse(Module.ccall('rangemerge_test_look', 'string', [], [])));
  await measure(page, look, 'a new game (empty grid and range)');
  // The busy save in the browser storage, with the game stopped so that it does not save over it.
  await page.evaluate((text) => {
    Module.ccall('rangemerge_test_stop', null, [], []);
    Module.FS.writeFile('/rangemerge/PlayerSave', text);
    Module.rangemergeSync();
  }, save);
  await page.waitForFunction(() => Module.rangemergeSyncs > 0 && !Module.rangemergeSyncing(), null, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.rangemergeFirstFrameMs !== undefined, null, { timeout: 60000 });
  await page.waitForTimeout(3000); // the soldiers walk to their spots and start firing
  const view = await look();
  await measure(page, look, `full load (${view.soldiers.length} soldiers in the grid, nine of them firing)`);
  await context.close();
}

// The game's work per frame (stepping and drawing, as the page's frame callback runs it) and the
// frames the browser showed, over LOAD_SECONDS.
async function measure(page, look, what) {
  await page.evaluate(() => Module.ccall('rangemerge_test_frame_stats', 'string', [], []));
  const before = (await look()).frames;
  const started = Date.now();
  await page.waitForTimeout(LOAD_SECONDS * 1000);
  const frames = (await look()).frames - before;
  const seconds = (Date.now() - started) / 1000;
  const stats = JSON.parse(await page.evaluate(() => Module.ccall('rangemerge_test_frame_stats', 'string', [], [])));
  console.log(
    `${what}: game work per frame median ${stats.medianMs.toFixed(2)} ms, p99 ${stats.p99Ms.toFixed(2)} ms; ` +
      `${(frames / seconds).toFixed(1)} frames a second over ${seconds.toFixed(0)} s`,
  );
}

async function main() {
  downloadSize(path.join(path.dirname(site), 'web'));
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
    chromiumSandbox: false,
  });
  try {
    console.log(`chromium ${browser.version()}, ${os.cpus().length} cores (${os.cpus()[0].model})`);
    await firstFrame(browser, url);
    await fullLoad(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`web bench: FAILED: ${error.message}`);
  process.exit(1);
});
