// The browser build as a phone plays it: served from 127.0.0.1, driven in Chromium with
// touch in a 390 x 844 viewport. Taps Play, holds and moves the joystick with one finger
// while a second finger lands on it, checks the run on a screenshot and in the program's
// report, pauses it by hiding the tab, plays the run to its end, reloads and finds the wallet and best score kept, then
// goes offline and starts the game again from the service worker's cache.
//
// Usage: node page_test.mjs BUILD_WEB_DIR [SCREENSHOT.png]
// Exits 77 (skipped, with one line saying why) when the build, the browser or its driver is
// missing. CONTRAIL_CHROMIUM names the browser when it is not `chromium` on PATH.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, '../../build-web'));
const shotPath = process.argv[3];
const SKIP = 77;

function skip(why) {
  console.log(`web page test skipped: ${why}`);
  process.exit(SKIP);
}

if (!fs.existsSync(path.join(root, 'index.html'))) skip(`no ${root}/index.html (run scripts/web)`);
// ./test does not rebuild the page; say so when it is older than what it is built from.
function newest(dir) {
  let t = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    t = Math.max(t, e.isDirectory() ? newest(p) : fs.statSync(p).mtimeMs);
  }
  return t;
}
const sources = ['src', 'assets', 'web'].map((d) => newest(path.join(here, '../..', d)));
if (fs.statSync(path.join(root, 'index.wasm')).mtimeMs < Math.max(...sources))
  console.log('note: build-web/ is older than the sources; scripts/web builds it again');

let chromiumPath = process.env.CONTRAIL_CHROMIUM;
if (!chromiumPath) {
  try {
    chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    chromiumPath = '';
  }
}
if (!chromiumPath || !fs.existsSync(chromiumPath)) skip('no chromium on PATH (scripts/web installs it)');
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not installed in tests/web (scripts/web installs it)');
}
const { serve, launchOptions } = await import('./serve.mjs');

const server = await serve(root);
const url = `http://127.0.0.1:${server.address().port}/`;

// ---- Where things are on the screen, from the scene file ----
// Canvas points (1080 x 1920, y up) of the centre of a named object: anchors, positions and
// sizes walked down from the canvas, as the rect transforms place them.
const ui = JSON.parse(fs.readFileSync(path.join(here, '../../assets/scenes/ui.json'), 'utf8'));
function canvasPoint(names) {
  let rect = { x: 0, y: 0, w: 1080, h: 1920 };
  let list = ui.objects;
  let at = null;
  for (const name of names) {
    const obj = (list || []).find((o) => o.name === name);
    if (!obj) throw new Error(`ui.json has no ${names.join('/')}`);
    const rt = (obj.components || []).find((c) => c.type === 'RectTransform') || {};
    const anchor = rt.anchor || [0.5, 0.5];
    const pos = obj.position || [0, 0];
    const size = rt.size || [rect.w, rect.h];
    at = { x: rect.x + anchor[0] * rect.w + pos[0], y: rect.y + anchor[1] * rect.h + pos[1] };
    rect = { x: at.x - size[0] / 2, y: at.y - size[1] / 2, w: size[0], h: size[1] };
    list = obj.children;
  }
  return at;
}
// The canvas's 9:16 area as the program lays it out in the page's canvas, and a canvas point
// in page pixels.
async function toPage(page, p) {
  const box = await page.locator('#canvas').boundingBox();
  let w = box.width;
  let h = box.height;
  if (w * 16 > h * 9) w = (h * 9) / 16;
  else h = (w * 16) / 9;
  const x0 = box.x + (box.width - w) / 2;
  const y0 = box.y + (box.height - h) / 2;
  return { x: x0 + (p.x * w) / 1080, y: y0 + ((1920 - p.y) * h) / 1920 };
}

const report = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._contrail_report())));
async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const r = await report(page);
    if (test(r)) return r;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s; last report state ${r.state}`);
    await page.waitForTimeout(100);
  }
}
async function openMenu(page) {
  const start = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.menuShownAt, null, { timeout: 30000 });
  return { menuAt: await page.evaluate(() => Module.menuShownAt), wall: Date.now() - start };
}
// Distinct colours among a screenshot's pixels, sampled in the page.
async function distinctColours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const browser = await chromium.launch(launchOptions(chromiumPath));
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });

  const first = await openMenu(page);
  console.log(`menu shown ${first.menuAt.toFixed(0)} ms after the page started loading`);
  const menuShot = await page.screenshot();
  check((await report(page)).state === 'menu', 'the page opens on the menu');

  // Play, by touch.
  const play = await toPage(page, canvasPoint(['Canvas', 'Menu', 'Play']));
  await page.touchscreen.tap(play.x, play.y);
  await waitFor(page, 'a run after tapping Play', (r) => r.state === 'run' && r.plane && r.plane.active, 5);
  check(true, 'tapping Play starts a run');

  // Hold the joystick and push it right with one finger; a second finger lands on its left.
  const cdp = await context.newCDPSession(page);
  const stick = await toPage(page, canvasPoint(['Canvas', 'Joystick']));
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
  await touch('touchStart', [[1, stick.x, stick.y]]);
  for (let i = 1; i <= 6; i++) {
    await touch('touchMove', [[1, stick.x + i * 10, stick.y]]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(300);
  const steered = await report(page);
  check(Math.cos((steered.plane.angle * Math.PI) / 180) > 0.9,
    `the held stick steers right (heading ${steered.plane.angle.toFixed(0)} degrees)`);

  await touch('touchStart', [[1, stick.x + 60, stick.y], [2, stick.x - 40, stick.y + 10]]);
  for (let i = 1; i <= 4; i++) {
    await touch('touchMove', [[1, stick.x + 60, stick.y], [2, stick.x - 40 - i * 5, stick.y]]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(300);
  const twoFingers = await report(page);
  check(Math.cos((twoFingers.plane.angle * Math.PI) / 180) > 0.9,
    `a second finger on the stick does not take it (heading ${twoFingers.plane.angle.toFixed(0)})`);
  // A touch point left out of the list is lifted: finger 2 goes, finger 1 turns upward.
  await touch('touchMove', [[1, stick.x + 60, stick.y]]);
  await page.waitForTimeout(100);
  for (let i = 1; i <= 6; i++) {
    await touch('touchMove', [[1, stick.x + 60 - i * 10, stick.y - i * 10]]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(300);
  const afterLift = await report(page);
  check(Math.sin((afterLift.plane.angle * Math.PI) / 180) > 0.9 && afterLift.state === 'run',
    `after the second finger lifts, the first one still steers (heading ${afterLift.plane.angle.toFixed(0)})`);

  const runShot = await page.screenshot();
  if (shotPath) fs.writeFileSync(shotPath, runShot);
  const colours = await distinctColours(page, runShot);
  check(colours > 40, `the run's screenshot is a picture (${colours} colours sampled)`);
  check(!runShot.equals(menuShot), 'the run looks different from the menu');
  await touch('touchEnd', []);

  // Hiding the tab pauses the run and writes the save folder back; Resume plays on.
  const syncsBefore = await page.evaluate(() => Module.syncs);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
      configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await waitFor(page, 'a pause when the tab is hidden', (r) => r.paused === true, 5);
  await page.waitForFunction((n) => Module.syncs > n, syncsBefore, { timeout: 5000 });
  check(true, 'hiding the tab pauses the run and writes the save folder back');
  await setHidden(false);
  const resume = await toPage(page, canvasPoint(['Pause', 'Panel', 'Resume']));
  await page.touchscreen.tap(resume.x, resume.y);
  await waitFor(page, 'the run again after Resume', (r) => !r.paused && r.state === 'run', 5);
  check(true, 'Resume plays on');

  // Play on until the missiles end the run; the game saves the result.
  const over = await waitFor(page, 'the end of the run', (r) => r.state === 'gameover', 120);
  check(over.hiScore > 0, `the run ends with a best score (${over.hiScore}, wallet ${over.stars})`);
  await page.waitForFunction(() => Module.syncs > 0, null, { timeout: 10000 });
  await page.waitForTimeout(500);

  // Progress survives a reload.
  await openMenu(page);
  const back = await report(page);
  check(back.hiScore === over.hiScore && back.stars === over.stars,
    `after a reload the best score and wallet are kept (${back.hiScore}, ${back.stars})`);
  const board = await page.evaluate(() => {
    try {
      return FS.stat('/data/leaderboard.db').size;
    } catch {
      return 0;
    }
  });
  check(board > 0, `the local leaderboard is kept in the browser (${board} bytes)`);

  // Offline: the service worker starts the game from its cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await new Promise((r) => server.close(r));
  server.closeAllConnections?.();
  const offline = await openMenu(page);
  check((await report(page)).state === 'menu',
    `with the network off the game starts again (menu after ${offline.menuAt.toFixed(0)} ms)`);

  const real = errors.filter((e) => !/GL Driver Message|ScriptProcessorNode/.test(e));
  check(real.length === 0, `no errors on the page${real.length ? ': ' + real.join(' | ') : ''}`);
} catch (e) {
  console.log(`FAIL ${e.message}`);
  failures++;
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
