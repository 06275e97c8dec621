// The web page in a real browser: Debian's chromium, headless, driven through the DevTools protocol.
// Serves build-web/ on 127.0.0.1, then: the title appears, PLAY leads to the map, the level 1 popup
// starts the level, a mouse drag and a finger's drag each fire a ball that lands, Escape opens the
// game's exit dialog, a hidden tab stops the frames, a reload keeps the profile, and nothing is
// logged as an error; storage the browser refuses brings the game's notice, and a browser without
// WebGL gets plain words. Screenshots of the title, map and level at 500x1000 and 1280x720 go to the
// output folder, with the load and frame times in timings.json.
//
//   node web_test.cjs PAGE_DIR OUT_DIR      (puppeteer-core found through NODE_PATH)
// HEXPOP_CHROMIUM names the browser when it is not `chromium` on PATH.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error('usage: node web_test.cjs PAGE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

function findChromium() {
  if (process.env.HEXPOP_CHROMIUM) return process.env.HEXPOP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not here
    }
  }
  throw new Error('chromium is not on PATH (scripts/deps installs it; HEXPOP_CHROMIUM names another)');
}

// --- the page's server: 127.0.0.1 only, the page's own files only --------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !types[path.extname(file)] || !fs.existsSync(file)) {
      res.writeHead(name === '/favicon.ico' ? 204 : 404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the game, seen through the page's inspection calls --------------------------------------------
const frames = (page) => page.evaluate(() => (typeof Module === 'object' && Module.calledRun ? Module._hexpop_frames() : 0));
async function dump(page) {
  await until('the game running', async () => (await frames(page)) > 0, 60);
  return page.evaluate(() => JSON.parse(Module.ccall('hexpop_dump', 'string', [], [])));
}

async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Canvas pixels to page coordinates.
async function toPage(page, x, y) {
  return page.evaluate((cx, cy) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return [r.left + (cx * r.width) / c.width, r.top + (cy * r.height) / c.height];
  }, x, y);
}

// Design units (720 wide, origin bottom-left) to page coordinates, with the game's own scale.
async function designToPage(page, x, y) {
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const scale = canvas[0] / 720 < canvas[1] / 1280 ? canvas[0] / 720 : canvas[1] / 1280;
  const bar = (canvas[0] - 720 * scale) / 2;
  return toPage(page, bar + x * scale, canvas[1] - y * scale);
}

async function pressPoint(page, picture, tag = -1) {
  const at = await page.evaluate((p, t) => Module.ccall('hexpop_press_point', 'string', ['string', 'number'], [p, t]), picture, tag);
  if (!at) return null;
  const [x, y] = at.split(',').map(Number);
  return toPage(page, x, y);
}

async function press(page, picture, tag = -1) {
  const at = await until(picture + ' on screen', () => pressPoint(page, picture, tag));
  await page.mouse.click(at[0], at[1]);
}

const find = (node, name) => {
  if (!node || typeof node !== 'object') return null;
  if (node.name === name) return node;
  for (const c of node.children || []) {
    const f = find(c, name);
    if (f) return f;
  }
  return null;
};
const sceneKind = (d) => d.scene && d.scene.children && d.scene.children[0] && d.scene.children[0].kind;

// How long the game's own work takes each frame (emscripten's hooks around the frame), over n frames.
async function frameTimes(page, n, during) {
  await page.evaluate(() => {
    window.hexpopSamples = [];
    window.hexpopIntervals = [];
    let start = 0;
    Module.preMainLoop = () => {
      const now = performance.now();
      if (start) window.hexpopIntervals.push(now - start);
      start = now;
    };
    Module.postMainLoop = () => { window.hexpopSamples.push(performance.now() - start); };
  });
  await Promise.all([during ? during() : Promise.resolve(), until(n + ' frames', () => page.evaluate((k) => window.hexpopSamples.length >= k, n), 60)]);
  const [ms, gaps] = await page.evaluate(() => [window.hexpopSamples.slice(), window.hexpopIntervals.slice()]);
  const at = (list, q) => {
    const sorted = list.slice().sort((a, b) => a - b);
    return Math.round(sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] * 100) / 100;
  };
  return { frames: ms.length, medianMs: at(ms, 0.5), p95Ms: at(ms, 0.95), maxMs: at(ms, 1), medianIntervalMs: at(gaps, 0.5) };
}

// The title once its splash has gone (the splash swallows taps): where PLAY is.
async function title(page, seconds = 30) {
  await until('the first frame', async () => (await frames(page)) > 0, 60);
  await until('the title', async () => {
    const splash = find((await dump(page)).scene, 'splashLayer');
    return !splash || !splash.visible;
  }, seconds);
  return until('PLAY', () => pressPoint(page, 'ui/startGame.png'));
}

// The map once what opens on arrival has been seen to (the day's gift is collected).
async function map(page) {
  await until('the map', async () => sceneKind(await dump(page)) === 'LevelChooseScene');
  await new Promise((r) => setTimeout(r, 1500));
  const gift = async () => {
    const g = find((await dump(page)).scene, 'dailyGift');
    return g && g.visible;
  };
  if (await gift()) {
    await press(page, 'ui/next.png');
    await until('the gift collected', async () => !(await gift()));
    await new Promise((r) => setTimeout(r, 1000));
  }
  await until('the map settled', () => pressPoint(page, 'ui/kuangti_guanka.png', 1));
}

// A new player's first level opens with a text box that the first touch closes.
async function closeOpeningGuide(page) {
  if (!(await dump(page)).game.guide) return;
  const at = await designToPage(page, 360, 700);
  await page.mouse.click(at[0], at[1]);
  await until('the guide closed', async () => !(await dump(page)).game.guide);
}

async function openLevel1(page) {
  await press(page, 'ui/kuangti_guanka.png', 1);
  await until('the level entry popup', async () => find((await dump(page)).scene, 'tollgateLayer'));
  await press(page, 'ui/next.png');
  await until('level 1 running', async () => {
    const d = await dump(page);
    return sceneKind(d) === 'GameScene' && d.game && d.game.gameState === 2;
  });
}

// The page's console, told on failure.
const consoleLines = [];

async function main() {
  const started = Date.now();
  const server = await serve(pageDir);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-web-'));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const args = [
    // WebGL on the CPU: no GPU here, and none needed.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Nothing but the page's own server: this machine has no other network.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
    '--user-data-dir=' + profileDir,
    '--window-size=500,1000',
  ];
  // Chromium refuses to start as root with its sandbox; a user's run keeps it.
  if (asRoot) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profileDir, defaultViewport: null });
  const problems = [];
  const timings = {};
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      consoleLines.push(m.type() + ': ' + m.text());
      if (m.type() === 'error') problems.push('console error: ' + m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
    await page.setViewport({ width: 500, height: 1000, hasTouch: true });

    // --- title, map, level 1, one shot --------------------------------------------------------------
    const t0 = Date.now();
    await page.goto(url);
    await until('the first frame', async () => (await frames(page)) > 0, 60);
    timings.loadToFirstFrameMs = Date.now() - t0;
    const startAt = await title(page);
    await page.screenshot({ path: path.join(outDir, '500x1000-title.png') });
    // Sound waits for the first touch where the browser requires one (headless chromium does not).
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    timings.audioBeforeTouch = await audioState();
    await page.mouse.click(startAt[0], startAt[1]);
    await until('sound running after the first touch', async () => (await audioState()) === 'running', 5);
    await map(page);
    await page.screenshot({ path: path.join(outDir, '500x1000-map.png') });
    await openLevel1(page);
    const shots = (await dump(page)).game.shotsLeft;
    await closeOpeningGuide(page);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: path.join(outDir, '500x1000-level.png') });
    timings.idleLevel = await frameTimes(page, 120);
    // Aim: a finger down above the cannon, moved about for a while, then released to fire.
    const from = await designToPage(page, 300, 600);
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    timings.aiming = await frameTimes(page, 120, async () => {
      for (let i = 0; i < 60; ++i) {
        const at = await designToPage(page, 300 + (i % 20) * 6, 650 + (i % 7) * 10);
        await page.mouse.move(at[0], at[1], { steps: 2 });
      }
    });
    const to = await designToPage(page, 360, 700);
    await page.mouse.move(to[0], to[1], { steps: 4 });
    await page.mouse.up();
    await until('the ball fired', async () => (await dump(page)).game.shotsLeft === shots - 1);
    await until('the ball landed', async () => {
      const g = (await dump(page)).game;
      return g.flying === null && g.gameState === 2;
    });

    // A finger aims too: a touch drag fires the next ball.
    await until('the next ball ready', async () => {
      const g = (await dump(page)).game;
      return g.flying === null && g.gameState === 2 && g.readyKind !== null;
    });
    // A new player's guide may point somewhere once the shot has settled (the swap): a tap there
    // follows it.
    await new Promise((r) => setTimeout(r, 1500));
    for (let g = (await dump(page)).game.guide; g; g = (await dump(page)).game.guide) {
      const at = await designToPage(page, g.x, g.y);
      await page.touchscreen.tap(at[0], at[1]);
      await until('the guide followed', async () => JSON.stringify((await dump(page)).game.guide) !== JSON.stringify(g));
    }
    const finger = [await designToPage(page, 330, 620), await designToPage(page, 360, 700)];
    await page.touchscreen.touchStart(finger[0][0], finger[0][1]);
    await page.touchscreen.touchMove(finger[1][0], finger[1][1]);
    await new Promise((r) => setTimeout(r, 200));
    await page.touchscreen.touchEnd();
    await until('the touched ball fired', async () => (await dump(page)).game.shotsLeft === shots - 2);
    await until('the touched ball landed', async () => (await dump(page)).game.flying === null);

    // Escape is the back key: in a level it opens the settings strip, and again closes it.
    await page.keyboard.press('Escape');
    await until('the settings strip', async () => find((await dump(page)).scene, 'pauseStrip'));
    await page.keyboard.press('Escape');
    await until('the settings strip closed', async () => !find((await dump(page)).scene, 'pauseStrip'));

    if (!consoleLines.some((l) => l.includes('"method":"startLevel","args":["1001"]')))
      problems.push('no startLevel analytics line in the console');

    // --- a hidden tab is the background: no frames until it shows again ---------------------------
    const visibility = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await visibility(true);
    const hiddenAt = await frames(page);
    await new Promise((r) => setTimeout(r, 500));
    if ((await frames(page)) > hiddenAt + 1) problems.push('frames went on in a hidden tab');
    await visibility(false);
    await until('frames after the tab shows again', async () => (await frames(page)) > hiddenAt + 5);

    // --- a reload keeps the profile ----------------------------------------------------------------
    await until('the profile stored', () => page.evaluate(() => Module.hexpopProfileSaved === true));
    const before = (await dump(page)).profile;
    if (!before || before.lifeNum === undefined) throw new Error('the profile has no lives after a level started: ' + JSON.stringify(before));
    await page.reload();
    await until('the first frame after the reload', async () => (await frames(page)) > 0, 60);
    const after = (await dump(page)).profile;
    for (const [key, value] of Object.entries(before))
      if (after[key] !== value) problems.push('after the reload profile.' + key + ' is ' + after[key] + ', was ' + value);

    // On the title the back key asks to leave: the game's own exit dialog.
    await title(page);
    await page.keyboard.press('Escape');
    await until('the exit dialog', async () => find((await dump(page)).scene, 'hostDialog'));
    await page.screenshot({ path: path.join(outDir, '500x1000-exit-dialog.png') });

    // --- a landscape window: the same screens with the backdrop at the sides -----------------------
    await page.setViewport({ width: 1280, height: 720 });
    await page.reload();
    const startWide = await title(page);
    await page.screenshot({ path: path.join(outDir, '1280x720-title.png') });
    await page.mouse.click(startWide[0], startWide[1]);
    await map(page);
    await page.screenshot({ path: path.join(outDir, '1280x720-map.png') });
    await openLevel1(page);
    await closeOpeningGuide(page);
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot({ path: path.join(outDir, '1280x720-level.png') });

    // --- storage the browser refuses: the game says so and plays on -------------------------------
    const refused = await browser.newPage();
    const refusedLines = [];
    refused.on('console', (m) => refusedLines.push(m.type() + ': ' + m.text()));
    refused.on('pageerror', (e) => problems.push('page error (refused storage): ' + e.message));
    await refused.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage refused', 'SecurityError'); };
    });
    await refused.setViewport({ width: 500, height: 1000 });
    await refused.goto(url);
    await until('the cannot-save notice', async () => {
      const box = find((await dump(refused)).scene, 'saveFailBox');
      return box && box.visible;
    }, 30);
    if (!refusedLines.some((l) => l.startsWith('error:') && l.includes('progress will not outlast this run')))
      problems.push('refused storage: no error line naming it');
    await refused.screenshot({ path: path.join(outDir, '500x1000-cannot-save.png') });
    await refused.close();

    // --- a browser without WebGL: plain words instead of a black canvas ---------------------------
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    await bare.setViewport({ width: 500, height: 1000 });
    await bare.goto(url);
    const said = await bare.evaluate(() => document.getElementById('status').textContent);
    if (!/cannot run in this browser: it needs WebGL/.test(said)) problems.push('without WebGL the page says: ' + said);
    await bare.screenshot({ path: path.join(outDir, '500x1000-no-webgl.png') });
    await bare.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profileDir, { recursive: true, force: true });
  }
  timings.testSeconds = Math.round((Date.now() - started) / 100) / 10;
  fs.writeFileSync(path.join(outDir, 'timings.json'), JSON.stringify(timings, null, 2) + '\n');
  console.log(JSON.stringify(timings));
  if (problems.length) throw new Error(problems.join('\n'));
}

main().then(
  () => console.log('web: 1 passed, 0 failed'),
  (e) => {
    console.error('the page said:\n  ' + consoleLines.slice(-60).join('\n  '));
    console.error('web: ' + (e && e.stack ? e.stack : e));
    console.log('web: 0 passed, 1 failed');
    process.exit(1);
  },
);
