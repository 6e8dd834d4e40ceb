// The browser test of the web build: Debian's Chromium, driven by Playwright, plays the test site
// (build/web-test: the game with its test hooks) at a phone's viewport with touch. It buys two
// soldiers by taps on the canvas, drags one onto the other, reloads the page and finds the merged
// soldier again; then it sends a soldier to the range, hides the page while the game's clock moves
// on an hour, shows it again and finds the away panel.
//   node web/test/browser-test.mjs [SITE]        (CHROMIUM=path to override /usr/bin/chromium,
//                                                 SHOTS=dir to keep a picture of each step)
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/web/serve.mjs';

const site = process.argv[2] || 'build/web-test';
const PHONE = { width: 390, height: 844 };
const STEP_TIMEOUT_MS = 30000;
const shots = process.env.SHOTS;

async function shot(page, name) {
  if (shots) await page.screenshot({ path: `${shots}/${name}.png` });
}

let failures = 0;
function check(holds, what) {
  console.log(`${holds ? 'ok  ' : 'FAIL'} ${what}`);
  if (!holds) failures++;
  return holds;
}

// What shows on the screen, places in CSS pixels of the page (the hook gives them in the canvas's).
async function look(page) {
  return page.evaluate(() => {
    const view = JSON.parse(Module.ccall('rangemerge_test_look', 'string', [], []));
    const box = Module.canvas.getBoundingClientRect();
    const move = (item) => item && item.at && (item.at = [item.at[0] + box.left, item.at[1] + box.top]);
    if (view) [...view.soldiers, ...Object.values(view.shown)].forEach(move);
    return view;
  });
}

// Polls the screen until `test` holds for what shows, or fails after the timeout.
async function waitFor(page, what, test, timeoutMs = STEP_TIMEOUT_MS) {
  const until = Date.now() + timeoutMs;
  let view = null;
  while (Date.now() < until) {
    view = await look(page);
    if (view && test(view)) return view;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; the screen shows ${JSON.stringify(view)}`);
}

// Waits out the splash and the loading screen: once the loading screen is gone the game has read
// its save and put the grid back (the buy button shows a frame before the grid is restored).
async function waitForGameStart(page) {
  await page.waitForFunction(() => window.rangemergeFirstFrameMs !== undefined, null, { timeout: 60000 });
  await waitFor(page, 'the loading screen', (v) => v.shown.LoadingStartScreenPanel, 60000);
  await waitFor(page, 'the game after the loading screen', (v) => !v.shown.LoadingStartScreenPanel && v.shown.BuySoldierButton);
}

async function open(page, url) {
  await page.goto(url);
  await waitForGameStart(page);
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// One finger down at `from`, moved in steps to `to`, lifted there: as a player drags.
async function drag(cdp, [x0, y0], [x1, y1], steps = 12) {
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x0, y0) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) });
    await new Promise((r) => setTimeout(r, 20));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Closes the pop-up a first merge into a new type shows, as a player would.
async function closeNewSoldierPopup(page) {
  const view = await look(page);
  if (view.shown.NewSoldierOkButton) {
    await waitFor(page, 'the OK button to take taps', (v) => v.shown.NewSoldierOkButton && v.shown.NewSoldierOkButton.interactable);
    await tap(page, (await look(page)).shown.NewSoldierOkButton.at);
    await waitFor(page, 'the new-soldier pop-up to close', (v) => !v.shown.NewSoldierOkButton);
  }
}

// The page goes out of sight and comes back, as when the player switches to another tab or app.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function storageCopies(page) {
  return page.evaluate(() => Module.rangemergeSyncs);
}

async function main() {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
    chromiumSandbox: false,
  });
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    const cdp = await context.newCDPSession(page);

    await open(page, url);
    let view = await look(page);
    check(view.soldiers.length === 0, 'a new game starts with an empty grid');
    const size = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
    check(size[0] === PHONE.width && size[1] === PHONE.height, `the canvas fills the phone's screen (${size})`);
    const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    check(scroll[0] <= PHONE.width && scroll[1] <= PHONE.height, 'nothing to scroll');

    // Playwright's navigation counts as a gesture, so the browser lets the sound start at once;
    // suspended here, as a phone's browser holds it before any touch, the first touch starts it.
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 10000 });
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    check((await audio()) === 'suspended', 'the sound held before the first touch');

    // Two soldiers, bought by taps on the canvas.
    for (let n = 1; n <= 2; n++) {
      await waitFor(page, 'the buy button to take taps', (v) => v.shown.BuySoldierButton.interactable);
      await tap(page, view.shown.BuySoldierButton.at);
      view = await waitFor(page, `soldier ${n} in the grid`, (v) => v.soldiers.length === n);
      if (n === 1) {
        await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 }).catch(() => {});
        check((await audio()) === 'running', 'the sound starts with the first touch');
      }
    }
    check(view.soldiers.every((s) => s.level === 1), 'two soldiers of level 1 bought by taps');

    // One dragged onto the other merges them.
    const [a, b] = view.soldiers;
    await drag(cdp, a.at, b.at);
    view = await waitFor(page, 'the merged soldier', (v) => v.soldiers.length === 1 && v.soldiers[0].level === 2);
    check(true, 'dragging one soldier onto the other merges them into one of level 2');
    await shot(page, '1-merged');
    await closeNewSoldierPopup(page);

    // A reload keeps the merged soldier: the save reached the browser's storage.
    await page.reload();
    await waitForGameStart(page);
    view = await look(page);
    await shot(page, '2-reloaded');
    check(view.soldiers.length === 1 && view.soldiers[0].level === 2, `the merged soldier is there after a reload (${JSON.stringify(view.soldiers)})`);

    // The rest plays past the tutorial, whose guided steps pay the time away without the panel: the
    // save is marked as having done it (with the game stopped, so that it does not save over it).
    await page.evaluate(() => {
      Module.ccall('rangemerge_test_stop', null, [], []);
      const save = JSON.parse(new TextDecoder().decode(FS.readFile('/rangemerge/PlayerSave')));
      save.tutorialData.isTutorialOn = false;
      save.tutorialData.steps = save.tutorialData.steps.map(() => true);
      FS.writeFile('/rangemerge/PlayerSave', JSON.stringify(save));
      Module.rangemergeSync();
    });
    await page.waitForFunction(() => !Module.rangemergeSyncing(), null, { timeout: 10000 });
    await page.reload();
    await waitForGameStart(page);
    view = await look(page);
    check(view.soldiers.length === 1, 'the game goes on past the tutorial with its soldier');

    // A soldier on the range earns while the page is hidden; an hour later the away panel pays it.
    await drag(cdp, view.soldiers[0].at, view.shown.Range.at);
    await page.waitForTimeout(1500); // the soldier walks to its spot
    const copiesBefore = await storageCopies(page);
    await setHidden(page, true);
    await page.waitForFunction((n) => Module.rangemergeSyncs > n && !Module.rangemergeSyncing(), copiesBefore, { timeout: 10000 });
    check(true, 'hiding the page copies the save to the browser storage');
    const framesHidden = (await look(page)).frames;
    await page.evaluate(() => Module.ccall('rangemerge_test_advance_clock', null, ['number'], [3600]));
    await page.waitForTimeout(500);
    check((await look(page)).frames === framesHidden, 'no frames run while the page is hidden');
    await setHidden(page, false);
    view = await waitFor(page, 'the away panel', (v) => v.shown.AwayHomePanel && v.shown.AwayMoneyGoldText);
    await page.waitForTimeout(1000); // the panel opens
    await shot(page, '3-away');
    check(/\d/.test(view.shown.AwayMoneyGoldText.text), `the away panel shows the gold earned away (${view.shown.AwayMoneyGoldText.text})`);

    // On a wide screen the canvas is a phone-shaped column between bars, drawn at the screen's
    // pixel density, and the game lays itself out in it.
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForFunction(() => Module.canvas.width === 900, null, { timeout: 5000 }).catch(() => {});
    const wide = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight, Module.canvas.offsetLeft, Module.canvas.width, Module.canvas.height]);
    check(wide.join() === '450,800,415,900,1600', `a 9:16 column in the middle of a 1280 x 800 screen (${wide})`);
    view = await waitFor(page, 'the buy button in the column', (v) => v.shown.BuySoldierButton && v.shown.BuySoldierButton.at[0] > 415 && v.shown.BuySoldierButton.at[0] < 865);
    await shot(page, '4-wide');

    check(errors.length === 0, `no errors in the page${errors.length ? ': ' + errors.join(' | ') : ''}`);

    // A browser that keeps no storage for the page (some private windows): the game plays, and a
    // note says its progress will not be kept.
    const bare = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await bare.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    });
    const unsaved = await bare.newPage();
    await unsaved.goto(url);
    await waitForGameStart(unsaved);
    view = await look(unsaved);
    const note = await unsaved.evaluate(() => (getComputedStyle(document.getElementById('note')).display !== 'none' ? document.getElementById('note').textContent : ''));
    check(/not be kept/.test(note) && view.soldiers.length === 0, `without storage the game plays and says so ("${note}")`);
    await bare.close();
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(
  () => {
    if (failures > 0) {
      console.error(`browser test: ${failures} check(s) failed`);
      process.exit(1);
    }
    console.log('browser test: OK');
  },
  (error) => {
    console.error(`browser test: FAILED: ${error.message}`);
    process.exit(1);
  },
);
