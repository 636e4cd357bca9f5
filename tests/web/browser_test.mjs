// The browser build in headless Chromium (SwiftShader for WebGL2), served without cross-origin
// isolation as any static host serves it: the page loads without a console error, level 1
// from the page address finishes on the autopilot and stores it in IndexedDB at once (a second
// tab sees it while the first still plays), a reload keeps that, the address's other options
// reach the game and an unknown one stops it, the loading bar moves with the download, two
// fingers on throttle and steer move and turn the car, a picture of the level shows sky and
// road, and on a 19.5:9 phone the controls fit and an upright phone is asked to turn.
// With --measure it prints the load time and the frame rate.
//
//   node tests/web/browser_test.mjs [build-web] [--measure] [--screenshot FILE]
//                                   [--phone-screenshot FILE]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from './png_read.mjs';

const args = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(args.find((a) => !a.startsWith('--') && !a.endsWith('.png')) ||
                          path.join(here, '../../build-web'));
const measure = args.includes('--measure');
const shotAt = args.indexOf('--screenshot');
const shotFile = shotAt >= 0 ? args[shotAt + 1] : null;
const phoneShotAt = args.indexOf('--phone-screenshot');
const phoneShotFile = phoneShotAt >= 0 ? args[phoneShotAt + 1] : null;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    const index = path.join(file, 'index.html');
    if (fs.existsSync(index)) { res.writeHead(200, { 'Content-Type': 'text/html' });
      return fs.createReadStream(index).pipe(res); }
    res.writeHead(404); return res.end();
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Content-Length': fs.statSync(file).size });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: "new",
  protocolTimeout: 900000,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'],
});

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const laterErrors = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every page keeps the widths its loading bar showed, for the check that it moves with the
// download rather than jumping from empty to full.
async function watchLoadingBar(page) {
  await page.evaluateOnNewDocument(() => {
    window.barWidths = [];
    document.addEventListener('DOMContentLoaded', () => {
      const fill = document.getElementById('fill');
      if (!fill) return;
      new MutationObserver(() => window.barWidths.push(fill.style.width))
        .observe(fill, { attributes: true, attributeFilter: ['style'] });
    });
  });
}

// One page run: the address, scenario lines the game runs (through the test hook of
// web/pre.js) and a wait for the game's exit (unless `untilExit` is false: the game goes on
// when `during` returns). Returns the console lines, the errors and the exit code.
async function run(page, query, scenario, { timeout = 300000, during, untilExit = true } = {}) {
  const lines = [];
  const errors = [];
  const onConsole = (m) => {
    lines.push({ text: m.text(), at: Date.now() });
    if (m.type() === 'error') errors.push(m.text());
  };
  const onError = (e) => errors.push(String(e));
  page.on('console', onConsole);
  page.on('pageerror', onError);
  await page.evaluateOnNewDocument((s) => {
    window.gameTest = s ? { files: { '/test.scn': s }, arguments: ['--scenario', '/test.scn'] } : {};
  }, scenario);
  console.log('run: ' + query);
  const started = Date.now();
  await page.goto(base + query, { waitUntil: 'load' });
  if (during) await during(lines, started);
  let exitCode;
  if (untilExit) {
    // A game that never ends is a failure of this run, told with its last lines, not of the test.
    const ended = await page.waitForFunction('Module.exitCode !== undefined', { timeout, polling: 250 })
      .then(() => true, () => false);
    exitCode = ended ? await page.evaluate('Module.exitCode') : 'none: still running';
    if (!ended) console.log(lines.slice(-8).map((l) => '  | ' + l.text).join('\n'));
    // What the exit wrote is copied to IndexedDB before the page goes.
    await page.waitForFunction('!Module.flushing', { timeout: 10000 }).catch(() => {});
  }
  page.off('console', onConsole);
  page.off('pageerror', onError);
  return { lines, errors, exitCode, started };
}

const printed = (lines, field) => {
  const l = lines.filter((x) => x.text.startsWith(field + ' = ')).map((x) => x.text);
  return l.map((t) => t.slice(field.length + 3).split(' ').map(Number));
};
// Waits for a console line, giving up when the game ends first (a failed check ends it).
const waitForLine = async (page, lines, prefix, tenths = 900) => {
  const seen = () => lines.some((l) => l.text.startsWith(prefix));
  for (let i = 0; i < tenths && !seen(); i++) {
    if (await page.evaluate('Module.exitCode !== undefined').catch(() => true)) break;
    await sleep(100);
  }
  return seen();
};

async function openTab() {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 720, hasTouch: true });
  await watchLoadingBar(tab);
  return tab;
}
const page = await openTab();

// Whether IndexedDB holds what the game's stores (the SQLite files of saved progress and game
// services) hold now, byte for byte, while the tab stays in view (so no hidden-tab flush stands
// in for the one after each write): tried for three seconds, the copy being asynchronous.
// Says 'same', 'different: FILES' or 'hidden'.
const storedAsInMemory = (page) => page.evaluate(async () => {
  const files = [];
  const walk = (dir) => FS.readdir(dir).filter((n) => n !== '.' && n !== '..').forEach((n) => {
    const at = dir + '/' + n;
    if (FS.isDir(FS.stat(at).mode)) walk(at); else if (/\.sqlite3(-wal)?$/.test(n)) files.push(at);
  });
  const stored = () => new Promise((done) => {
    const open = indexedDB.open('/data');
    open.onerror = () => done({});
    open.onsuccess = () => {
      const db = open.result, out = {};
      try {
        const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = (e) => {
          const c = e.target.result;
          if (!c) { db.close(); return done(out); }
          out[c.primaryKey] = c.value.contents; c.continue();
        };
        cursor.onerror = () => { db.close(); done(out); };
      } catch (e) { db.close(); done(out); }
    };
  });
  for (let i = 0; i < 30; i++) {
    if (document.visibilityState !== 'visible') return 'hidden';
    files.length = 0; walk('/data');
    const copy = await stored();
    const same = files.length > 0 && files.every((f) => {
      const a = FS.readFile(f), b = copy[f];
      return b && a.length === b.length && a.every((v, k) => v === b[k]);
    });
    if (same) return 'same';
    if (i === 29) {
      const differs = (f) => { const a = FS.readFile(f), b = copy[f];
        return !b || a.length !== b.length || a.some((v, k) => v !== b[k]); };
      return 'different: ' + files.filter(differs).join(', ');
    }
    await new Promise((r) => setTimeout(r, 100));
  }
});

// Level 1 straight from the address, the autopilot driving to the result screen. The line
// after the check of the stored unlock says it passed; the game then goes on playing: its
// IndexedDB copy must match its files, and a second tab must find the unlock.
let secondTab = null;
let storedNow = 'not looked at';
const finish = await run(page, '?level=1&autopilot&returning-player',
  // A player whose list has level 1 open (the level list writes that on a first visit).
  'pref-int UnlockedLevel 1\n' +
  'wait-until-scene GamePlay 60\nframes 1\nprint @PlayerDriveInput Transform.position\n' +
  'wait-until-active Canvas/GameOverPanel/LevelComplete true 300\nframes 2\n' +
  'expect-pref UnlockedLevel 2\nprint Canvas/GameOverPanel/LevelComplete Transform.localScale\n' +
  'wait 600\n', {
    untilExit: false,
    during: async (lines) => {
      if (!(await waitForLine(page, lines, 'Transform.localScale', 3000))) return;
      storedNow = await storedAsInMemory(page);
      const other = await openTab();
      secondTab = { page: other, result: await run(other, '?returning-player',
                                                   'frames 2\nexpect-pref UnlockedLevel 2\n') };
    },
  });
check(finish.errors.length === 0, `no console error on load (${finish.errors.slice(0, 3).join(' | ')})`);
const completed = printed(finish.lines, 'Transform.localScale').length === 1;
check(completed, '?level=1&autopilot reaches the completion and stores it');
check(await page.evaluate('crossOriginIsolated') === false && completed,
      'the game plays without cross-origin isolation (no threads)');
check(storedNow === 'same', `each store write reaches IndexedDB while the tab is in view (${storedNow})`);
check(secondTab?.result.exitCode === 0,
      `a second tab sees the completion while the first still plays (exit ${secondTab?.result.exitCode})`);
const firstFrame = finish.lines.find((l) => l.text.startsWith('CarController.Transform.position') ||
                                             l.text.startsWith('Transform.position = '));
const loadSeconds = firstFrame ? (firstFrame.at - finish.started) / 1000 : NaN;
await page.close();  // the first tab, closed in the middle of its game

// A reload of the second tab: the stored completion is still there.
const tab = secondTab ? secondTab.page : await openTab();
const reload = await run(tab, '?returning-player', 'frames 2\nexpect-pref UnlockedLevel 2\n');
check(reload.exitCode === 0, `a reload keeps the stored progress (exit ${reload.exitCode})`);
laterErrors.push(...(secondTab ? secondTab.result.errors : []), ...reload.errors);

// The address's other options, on a slow line, so that the download takes a few seconds and
// the loading bar has something to show.
await tab.emulateNetworkConditions({ download: 4e6, upload: 1e6, latency: 20 });
const options = await run(tab, '?level=2&vehicle=2&mode=1&returning-player',
  'wait-until-scene GamePlay 60\nexpect-pref Level 2\nexpect-pref Vehicle 2\nexpect-pref Mode 1\n');
check(options.exitCode === 0, `?level=2&vehicle=2&mode=1 reach the game (exit ${options.exitCode})`);
const bar = (await tab.evaluate('window.barWidths')).map((w) => parseFloat(w));
const between = bar.filter((w) => w > 0 && w < 100).length;
const rising = bar.every((w, i) => i === 0 || w >= bar[i - 1]);
check(between >= 3 && rising && bar[bar.length - 1] === 100,
      `the loading bar fills as the files arrive (${between} steps between, ` +
      `${rising ? 'rising' : 'not rising'}, last ${bar[bar.length - 1]}%)`);
await tab.emulateNetworkConditions(null);
// Back to day and the first car for the pictures below (both are saved as the player's choice).
const scene = await run(tab, '?scene=Sandbox&mode=0&vehicle=1&returning-player',
                        'frames 2\nexpect-scene Sandbox\nexpect-pref Mode 0\nexpect-pref Vehicle 1\n');
check(scene.exitCode === 0, `?scene=Sandbox&mode=0&vehicle=1 start there by day (exit ${scene.exitCode})`);
laterErrors.push(...options.errors, ...scene.errors);

// Two fingers: one on the throttle, one on the right arrow, held together.
const cdp = await tab.target().createCDPSession();
const touch = await run(tab, '?level=1&returning-player',
  // The on-screen controls show a second after GO; a finger put down before is on nothing.
  'wait-until-scene GamePlay 60\nwait-until-active Canvas/GoText false 60\nframes 2\n' +
  'print @PlayerDriveInput Transform.position\n' +
  'print @PlayerDriveInput Transform.rotation\nwait 4\nprint @PlayerDriveInput Transform.position\n' +
  'print @PlayerDriveInput Transform.rotation\n', {
    during: async (lines) => {
      await waitForLine(tab, lines, 'Transform.rotation', 600);
      const size = await tab.evaluate(() => [innerWidth, innerHeight]);
      const points = [{ x: size[0] * 0.93, y: size[1] * 0.8, id: 1 },   // throttle
                      { x: size[0] * 0.2, y: size[1] * 0.85, id: 2 }];  // right arrow
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      for (let i = 0; i < 30; i++) {
        await sleep(100);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points });
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
  });
if (process.env.WEB_TEST_DEBUG) {
  console.log(finish.lines.filter((l) => l.text.startsWith('Transform')).map((l) => l.text).join('\n'));
  console.log(touch.lines.map((l) => l.text).join('\n'), touch.exitCode, touch.errors);
}
const pos = printed(touch.lines, 'Transform.position');
const rot = printed(touch.lines, 'Transform.rotation');
const moved = pos.length >= 2 ? Math.hypot(pos[1][0] - pos[0][0], pos[1][2] - pos[0][2]) : 0;
const turned = rot.length >= 2 ? Math.abs(((rot[1][1] - rot[0][1] + 540) % 360) - 180) : 0;
check(moved > 2 && turned > 5,
      `two fingers on throttle and steer move (${moved.toFixed(1)} m) and turn (${turned.toFixed(1)}°) the car`);
laterErrors.push(...touch.errors);

// A picture of the level: sky above, road below the middle.
const view = await run(tab, '?level=1&returning-player',
  'wait-until-scene GamePlay 60\nframes 1\nprint @PlayerDriveInput Transform.position\nwait 25\n', {
  timeout: 120000,
  during: async (lines) => {
    await waitForLine(tab, lines, 'Transform.position');
    await sleep(5000);
    const png = await tab.screenshot({ type: 'png' });
    if (shotFile) fs.writeFileSync(shotFile, png);
    const image = PNG.read(png);
    const at = (fx, fy) => image.pixel(Math.floor(fx * image.width), Math.floor(fy * image.height));
    const sky = at(0.25, 0.06);  // left of the timer, right of the frame-time corner
    const road = at(0.5, 0.72);
    check(sky[2] > sky[0] + 20 && sky[2] > 120, `the sky is blue at the top (${sky})`);
    const grey = Math.max(...road) - Math.min(...road) < 40 && road[0] > 40 && road[0] < 200;
    check(grey, `the road is grey in front of the car (${road})`);
    if (measure) {
      const fps = await tab.evaluate(() => new Promise((done) => {
        let n = 0; const t0 = performance.now();
        const tick = () => { n++; if (performance.now() - t0 < 10000) requestAnimationFrame(tick);
                             else done(n / ((performance.now() - t0) / 1000)); };
        requestAnimationFrame(tick);
      }));
      console.log(`measure: load to first frame of level 1 ${loadSeconds.toFixed(2)} s`);
      console.log(`measure: level 1 at 1280x720 under SwiftShader ${fps.toFixed(1)} frames/s`);
    }
  },
}).catch((e) => ({ exitCode: -1, errors: [String(e)] }));
check(view.exitCode === 0, 'the level picture run ends');
laterErrors.push(...view.errors);
await tab.close();

await phoneChecks();
check(laterErrors.length === 0, `no console error in the later runs (${laterErrors.slice(0, 3).join(' | ')})`);

await browser.close();
server.close();
console.log(failures ? `browser test: ${failures} failed` : 'browser test: all passed');
process.exit(failures ? 1 : 0);

// A 19.5:9 phone (780×360 CSS pixels at 3 device pixels each, 2340×1080): the game draws at the
// phone's own pixels and its four driving controls sit side by side inside the screen, each
// glyph whole; held upright, the page asks to turn the phone. An unknown option in the address
// is named on the page and the game does not start.
async function phoneChecks() {
  const phone = await browser.newPage();
  await phone.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, isMobile: true,
                            hasTouch: true });
  const drive = await run(phone, '?level=1&returning-player',
    'wait-until-scene GamePlay 60\nwait-until-active Canvas/GoText false 60\nframes 2\n' +
    'print @PlayerDriveInput Transform.position\nwait 20\n', {
    during: async (lines) => {
      await waitForLine(phone, lines, 'Transform.position');
      await sleep(1500);
      const canvas = await phone.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      check(canvas[0] === 2340 && canvas[1] === 1080,
            `on a 19.5:9 phone the game draws at 2340x1080 (${canvas.join('x')})`);
      const png = await phone.screenshot({ type: 'png' });
      if (phoneShotFile) fs.writeFileSync(phoneShotFile, png);
      const image = PNG.read(png);
      // The white glyphs (arrows, pedals) on one row through the controls' middles, each on
      // its button's dark disc (white road markings lie on grey).
      const y = Math.floor(0.83 * image.height);
      const dark = (x) => x >= 0 && x < image.width && Math.max(...image.pixel(x, y)) < 100;
      const runs = [];
      for (let x = 0, start = -1; x <= image.width; x++) {
        const p = x < image.width ? image.pixel(x, y) : [0, 0, 0];
        const white = Math.min(p[0], p[1], p[2]) > 215;
        if (white && start < 0) start = x;
        if (!white && start >= 0) {
          if (x - start > 10 && dark(start - 8) && dark(x + 8)) runs.push([start, x]);
          start = -1;
        }
      }
      const left = runs.filter(([, b]) => b < 0.4 * image.width);
      const right = runs.filter(([a]) => a > 0.6 * image.width);
      const inside = runs.every(([a, b]) => a > 0 && b < image.width);
      check(left.length === 2 && right.length === 2 && inside,
            `the four driving controls fit a 19.5:9 screen (${runs.map((r) => r.join('-')).join(' ')})`);
    },
  });
  check(drive.exitCode === 0, `the phone run ends (exit ${drive.exitCode})`);
  laterErrors.push(...drive.errors);

  const turnShown = () => phone.evaluate(() =>
    getComputedStyle(document.getElementById('turn')).display !== 'none');
  check(!(await turnShown()), 'a phone held sideways gets no hint to turn');
  await phone.setViewport({ width: 360, height: 780, deviceScaleFactor: 3, isMobile: true,
                            hasTouch: true });
  check(await turnShown(), 'a phone held upright is asked to turn sideways');

  // The game would have made its GL context current by the time the page names the problem.
  const bad = await run(phone, '?levle=1', '', {
    untilExit: false,
    during: async () => {
      await phone.waitForFunction(
        () => getComputedStyle(document.getElementById('problem')).display !== 'none',
        { timeout: 120000 }).catch(() => {});
      await sleep(2000);
    },
  });
  const problem = await phone.evaluate(() => document.getElementById('problem').textContent);
  const started = await phone.evaluate(() => Module.exitCode !== undefined ||
                                             !!(window.GL && GL.currentContext));
  check(problem.includes('levle') && !started,
        `an unknown option is named on the page and the game does not start ("${problem}")`);
  laterErrors.push(...bad.errors);
  await phone.close();
}
