// How long the browser build takes from the start of the page's load to the drawn menu, in
// headless Chromium as a 390 x 844 phone: cold (an empty cache each time) and warm (a reload
// answered by the service worker's cache). Prints each time and the medians.
//
// Usage: node bench/web/load_time.mjs [BUILD_WEB_DIR] [RUNS]   (after scripts/web)
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const testsWeb = path.join(here, '../../tests/web');
const root = path.resolve(process.argv[2] || path.join(here, '../../build-web'));
const runs = Number(process.argv[3] || 5);
const { chromium } = await import(path.join(testsWeb, 'node_modules/playwright-core/index.mjs'));
const { serve, launchOptions } = await import(path.join(testsWeb, 'serve.mjs'));
const chromiumPath = process.env.CONTRAIL_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const server = await serve(root);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch(launchOptions(chromiumPath));
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
  deviceScaleFactor: 2 };
const menu = (page) => page.waitForFunction(() => window.Module && Module.menuShownAt, null,
  { timeout: 60000 }).then(() => page.evaluate(() => Module.menuShownAt));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const cold = [];
const warm = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  cold.push(await menu(page));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  warm.push(await menu(page));
  await context.close();
  console.log(`run ${i + 1}: cold ${cold[i].toFixed(0)} ms, warm ${warm[i].toFixed(0)} ms`);
}
console.log(`median of ${runs}: cold ${median(cold).toFixed(0)} ms, warm ${median(warm).toFixed(0)} ms`);
await browser.close();
server.close();
