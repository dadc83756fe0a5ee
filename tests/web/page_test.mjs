// The browser build as a phone plays it: served from 127.0.0.1, driven in Chromium with
// touch in a 390 x 844 viewport. Finds that Escape and the Quit buttons leave the game
// running (a page cannot close itself), taps Play, holds and moves the joystick with one
// finger while a second finger lands on it, checks the run on a screenshot and in the
// program's report, pauses it by hiding the tab, plays the run to its end, reloads and finds
// the wallet and best score kept, opens a second tab that waits until the first one closes,
// then goes offline and starts the game again from the service worker's cache. Last, a game
// that stops on an error, at its start or later, says why on the page and offers to start
// again.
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
// sizes walked down from the canvas, as the rect transforms place them (centred pivots).
const ui = JSON.parse(fs.readFileSync(path.join(here, '../../assets/scenes/ui.json'), 'utf8'));
// A page cannot quit: the Quit buttons hide, and a Column closes up its list where they were,
// as Column::Layout does (each item keeps its distance from the top edge, less the room of
// the hidden items above it).
const rectOf = (o) => (o.components || []).find((c) => c.type === 'RectTransform') || {};
const hiddenInAPage = (o) => (o.components || []).some((c) => c.type === 'QuitButton');
function closedUp(obj, name) {
  const column = (obj.components || []).find((c) => c.type === 'Column');
  let removed = 0, above = 0;
  for (const item of column ? column.items : []) {
    const child = (obj.children || []).find((c) => c.name === item.split('/').pop());
    if (child && child.name === name) above = removed;
    if (child && hiddenInAPage(child)) removed += rectOf(child).size[1] + (column.spacing || 0);
  }
  return { above, removed };
}
function canvasPoint(names) {
  let rect = { x: 0, y: 0, w: 1080, h: 1920 };
  let list = ui.objects;
  let at = null;
  let parent = null;
  for (const name of names) {
    const obj = (list || []).find((o) => o.name === name);
    if (!obj) throw new Error(`ui.json has no ${names.join('/')}`);
    const rt = rectOf(obj);
    const anchor = rt.anchor || [0.5, 0.5];
    let pos = obj.position || [0, 0];
    let size = rt.size || [rect.w, rect.h];
    if (parent) {
      const { above, removed } = closedUp(parent, name);
      pos = [pos[0], pos[1] + above - removed * (1 - anchor[1])];
    }
    size = [size[0], size[1] - closedUp(obj, null).removed];
    parent = obj;
    if (rt.stretch) {
      // The parent's rectangle less `size` as margins.
      size = [rect.w - size[0], rect.h - size[1]];
      at = { x: rect.x + rect.w / 2 + pos[0], y: rect.y + rect.h / 2 + pos[1] };
    } else {
      at = { x: rect.x + anchor[0] * rect.w + pos[0], y: rect.y + anchor[1] * rect.h + pos[1] };
    }
    rect = { x: at.x - size[0] / 2, y: at.y - size[1] / 2, w: size[0], h: size[1] };
    list = obj.children;
  }
  return at;
}
// A canvas point in page pixels, through where the program says its 9:16 area is on the
// canvas (a banner strip may take a band of it).
async function toPage(page, p) {
  const box = await page.locator('#canvas').boundingBox();
  const { screen } = await report(page);
  const k = box.width / screen.width;
  const [x, y, w, h] = screen.area;
  return { x: box.x + (x + (p.x * w) / 1080) * k, y: box.y + (y + ((1920 - p.y) * h) / 1920) * k };
}

const noticeShown = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return !!n && !n.hidden;
});
const noticeText = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n ? n.innerText : '';
});
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { value: h, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
    configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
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

const phone = {
  viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
};
// How many frames the program draws in half a second (a stopped one leaves its last picture
// standing).
async function framesIn(page) {
  const before = (await report(page)).frames;
  await page.waitForTimeout(500);
  return (await report(page)).frames - before;
}

// Errors the watched pages report.
const errors = [];
function watch(p) {
  p.on('pageerror', (e) => errors.push(e.message));
  p.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  return p;
}

// Opens a second tab of the game beside `first` in `context` and checks that it waits
// without starting or writing anything back, then closes `first` and checks that the second
// starts with the save as `first` left it. Returns the second tab.
async function secondTab(context, first, at, what) {
  const kept = await report(first);
  const second = watch(await context.newPage());
  await second.goto(at);
  await second.waitForFunction(() => document.getElementById('notice')?.hidden === false, null,
    { timeout: 10000 }).catch(() => {});
  const syncsNow = await first.evaluate(() => Module.syncs);
  await first.evaluate(() => FS.writeFile('/data/last-word', 'first tab'));
  await first.waitForFunction((n) => Module.syncs > n, syncsNow, { timeout: 5000 });
  // Hidden, a page writes its copy back: the waiting one has none to write.
  await setHidden(second, true);
  await second.waitForTimeout(300);
  await setHidden(second, false);
  const waitText = await noticeText(second);
  check(/already open in another tab/.test(waitText) &&
    !(await second.evaluate(() => Module.menuShownAt || Module.calledRun || Module.syncs)),
    `${what} neither starts nor writes beside the first (it says: ` +
    `${waitText.replace(/\s+/g, ' ')})`);
  await first.close();
  await second.waitForFunction(() => window.Module && Module.menuShownAt, null, { timeout: 30000 });
  const taken = await report(second);
  const lastWord = await second.evaluate(() => {
    try {
      return FS.readFile('/data/last-word', { encoding: 'utf8' });
    } catch {
      return '';
    }
  });
  check(taken.hiScore === kept.hiScore && taken.stars === kept.stars &&
    lastWord === 'first tab' && !(await noticeShown(second)),
    `${what}: once the first tab closes the second starts with its save (${taken.hiScore}, ` +
    `${taken.stars}, "${lastWord}")`);
  return second;
}

const browser = await chromium.launch(launchOptions(chromiumPath));
try {
  const context = await browser.newContext(phone);
  let page = watch(await context.newPage());

  const first = await openMenu(page);
  console.log(`menu shown ${first.menuAt.toFixed(0)} ms after the page started loading`);
  const menuShot = await page.screenshot();
  check((await report(page)).state === 'menu', 'the page opens on the menu');

  // A page cannot close itself: Escape on the menu, and a tap where the desktop's Quit
  // button is, leave the game on its menu.
  await page.keyboard.press('Escape');
  const menuQuit = await toPage(page, canvasPoint(['Canvas', 'Menu', 'Quit']));
  await page.touchscreen.tap(menuQuit.x, menuQuit.y);
  const menuFrames = await framesIn(page);
  const afterQuit = await report(page);
  check(menuFrames > 3 && afterQuit.state === 'menu' && !(await noticeShown(page)),
    `Escape and the Quit button's place leave the menu running (${menuFrames} frames in ` +
    `0.5 s, ${afterQuit.state})`);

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
  await setHidden(page, true);
  await waitFor(page, 'a pause when the tab is hidden', (r) => r.paused === true, 5);
  await page.waitForFunction((n) => Module.syncs > n, syncsBefore, { timeout: 5000 });
  check(true, 'hiding the tab pauses the run and writes the save folder back');
  await setHidden(page, false);
  // The pause overlay's Quit is not there either: a tap on its place keeps the game paused.
  const pauseQuit = await toPage(page, canvasPoint(['Pause', 'Panel', 'Quit']));
  await page.touchscreen.tap(pauseQuit.x, pauseQuit.y);
  const pausedFrames = await framesIn(page);
  check(pausedFrames > 3 && (await report(page)).paused === true,
    `a tap where the pause overlay's Quit would be keeps the game paused (${pausedFrames} ` +
    'frames in 0.5 s)');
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

  // A second tab would keep its own copy of the save and write it back over the first
  // tab's stars: it waits, saying why, and starts once the first has closed, from what the
  // first one wrote last. Where the browser has no Web Locks (plain http from another
  // machine) the pages ask each other instead.
  page = await secondTab(context, page, url, 'a second tab');
  const bare = await browser.newContext(phone);
  await bare.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  const bareFirst = watch(await bare.newPage());
  await bareFirst.goto(url);
  await bareFirst.waitForFunction(() => window.Module && Module.menuShownAt, null,
    { timeout: 30000 });
  await secondTab(bare, bareFirst, url, 'without Web Locks, a second tab');
  await bare.close();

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
  await context.close();

  // A game that stops on an error says why on the page, in place of "Loading…" or its last
  // picture, and offers to start again. Each case in a fresh browser profile; the bad scene
  // file is made in the page's own copy of the assets, so a new start finds the good one.
  const badScene = () => FS.writeFile('/assets/scenes/game.json', '{ "objects": [');
  const stops = [
    { what: 'a bad scene file at the start', start: badScene },
    {
      what: 'a bad scene file when the run goes home',
      later: async (p) => {
        await p.evaluate(badScene);
        const tap = async (names) => {
          const c = await toPage(p, canvasPoint(names));
          await p.touchscreen.tap(c.x, c.y);
        };
        await tap(['Canvas', 'Menu', 'Play']);
        await waitFor(p, 'a run', (r) => r.state === 'run', 5);
        await tap(['Canvas', 'Run', 'Pause']);
        await waitFor(p, 'the pause', (r) => r.paused === true, 5);
        await tap(['Pause', 'Panel', 'Home']);
      },
    },
  ];
  // The server went away with the offline start.
  const again = await serve(root);
  const againUrl = `http://127.0.0.1:${again.address().port}/`;
  for (const stop of stops) {
    const ctx = await browser.newContext(phone);
    try {
      if (stop.start) {
        await ctx.addInitScript(`window.Module = { onRuntimeInitialized: ${stop.start} };`);
      }
      const p = await ctx.newPage();
      await p.goto(againUrl);
      if (stop.later) {
        await p.waitForFunction(() => window.Module && Module.menuShownAt, null, { timeout: 30000 });
        await stop.later(p);
      }
      await p.waitForFunction(() => document.getElementById('notice')?.hidden === false, null,
        { timeout: 15000 }).catch(() => {});
      const text = (await noticeText(p)).trim();
      const loading = await p.evaluate(() => {
        const s = document.getElementById('status');
        return !s.classList.contains('gone') && s.style.visibility !== 'hidden';
      });
      const button = p.locator('#notice-again');
      check(/stopped\.\s+\S*game\.json: /.test(text) && !loading && (await button.isVisible()),
        `${stop.what}: the page says why and offers to start again (${text.replace(/\s+/g, ' ')})`);
      if (stop.later) {
        await button.click();
        await p.waitForFunction(() => window.Module && Module.menuShownAt, null, { timeout: 30000 });
        check((await report(p)).state === 'menu' && !(await noticeShown(p)),
          `${stop.what}: Start again starts the game again`);
      }
    } catch (e) {
      check(false, `${stop.what}: ${e.message}`);
    } finally {
      await ctx.close();
    }
  }
  again.close();
} catch (e) {
  console.log(`FAIL ${e.message}`);
  failures++;
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
