// The browser build in headless Chromium (SwiftShader for WebGL2): the page loads without a
// console error, level 1 from the page address finishes on the autopilot and stores it, a
// reload keeps that, two fingers on throttle and steer move and turn the car, and a picture of
// the level shows sky and road. With --measure it prints the load time and the frame rate.
//
//   node tests/web/browser_test.mjs [build-web] [--measure] [--screenshot FILE]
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

// One page run: the address, scenario lines the game runs (through the test hook of
// web/pre.js) and a wait for the game's exit. Returns the console lines and the exit code.
async function run(page, query, scenario, { timeout = 300000, during } = {}) {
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
  await page.waitForFunction('Module.exitCode !== undefined', { timeout, polling: 250 });
  const exitCode = await page.evaluate('Module.exitCode');
  // What the exit wrote is copied to IndexedDB before the page goes.
  await page.waitForFunction('!Module.flushing', { timeout: 10000 }).catch(() => {});
  page.off('console', onConsole);
  page.off('pageerror', onError);
  return { lines, errors, exitCode, started };
}

const printed = (lines, field) => {
  const l = lines.filter((x) => x.text.startsWith(field + ' = ')).map((x) => x.text);
  return l.map((t) => t.slice(field.length + 3).split(' ').map(Number));
};

const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720, hasTouch: true });

// Level 1 straight from the address, the autopilot driving to the result screen.
const finish = await run(page, '?level=1&autopilot&returning-player',
  // A player whose list has level 1 open (the level list writes that on a first visit).
  'pref-int UnlockedLevel 1\n' +
  'wait-until-scene GamePlay 60\nframes 1\nprint @PlayerDriveInput Transform.position\n' +
  'wait-until-active Canvas/GameOverPanel/LevelComplete true 300\nframes 2\n' +
  'expect-pref UnlockedLevel 2\n');
check(finish.errors.length === 0, `no console error on load (${finish.errors.slice(0, 3).join(' | ')})`);
check(finish.exitCode === 0, `?level=1&autopilot reaches the completion and stores it (exit ${finish.exitCode})`);
const firstFrame = finish.lines.find((l) => l.text.startsWith('CarController.Transform.position') ||
                                             l.text.startsWith('Transform.position = '));
const loadSeconds = firstFrame ? (firstFrame.at - finish.started) / 1000 : NaN;

// A reload: the stored completion is still there.
const reload = await run(page, '?returning-player', 'frames 2\nexpect-pref UnlockedLevel 2\n');
check(reload.exitCode === 0, `a reload keeps the stored progress (exit ${reload.exitCode})`);

// Two fingers: one on the throttle, one on the right arrow, held together.
const cdp = await page.target().createCDPSession();
const touch = await run(page, '?level=1&returning-player',
  // The on-screen controls show a second after GO; a finger put down before is on nothing.
  'wait-until-scene GamePlay 60\nwait-until-active Canvas/GoText false 60\nframes 2\n' +
  'print @PlayerDriveInput Transform.position\n' +
  'print @PlayerDriveInput Transform.rotation\nwait 4\nprint @PlayerDriveInput Transform.position\n' +
  'print @PlayerDriveInput Transform.rotation\n', {
    during: async (lines) => {
      await page.waitForFunction(() => true);
      for (let i = 0; i < 600 && !lines.some((l) => l.text.startsWith('Transform.rotation')); i++)
        await new Promise((r) => setTimeout(r, 100));
      const size = await page.evaluate(() => [innerWidth, innerHeight]);
      const points = [{ x: size[0] * 0.93, y: size[1] * 0.8, id: 1 },   // throttle
                      { x: size[0] * 0.2, y: size[1] * 0.85, id: 2 }];  // right arrow
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      for (let i = 0; i < 30; i++) {
        await new Promise((r) => setTimeout(r, 100));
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

// A picture of the level: sky above, road below the middle.
const view = await run(page, '?level=1&returning-player',
  'wait-until-scene GamePlay 60\nframes 1\nprint @PlayerDriveInput Transform.position\nwait 25\n', {
  timeout: 120000,
  during: async (lines) => {
    for (let i = 0; i < 900 && !lines.some((l) => l.text.startsWith('Transform.position')); i++)
      await new Promise((r) => setTimeout(r, 100));
    await new Promise((r) => setTimeout(r, 5000));
    const png = await page.screenshot({ type: 'png' });
    if (shotFile) fs.writeFileSync(shotFile, png);
    const image = PNG.read(png);
    const at = (fx, fy) => image.pixel(Math.floor(fx * image.width), Math.floor(fy * image.height));
    const sky = at(0.25, 0.06);  // left of the timer, right of the frame-time corner
    const road = at(0.5, 0.72);
    check(sky[2] > sky[0] + 20 && sky[2] > 120, `the sky is blue at the top (${sky})`);
    const grey = Math.max(...road) - Math.min(...road) < 40 && road[0] > 40 && road[0] < 200;
    check(grey, `the road is grey in front of the car (${road})`);
    if (measure) {
      const fps = await page.evaluate(() => new Promise((done) => {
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

await browser.close();
server.close();
console.log(failures ? `browser test: ${failures} failed` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
