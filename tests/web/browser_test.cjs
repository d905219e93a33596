// The browser build end to end: Debian's headless chromium, driven through the DevTools
// protocol, opens the page from a server on loopback, waits for the game, plays the first level
// with touches along the wheel's letters online (signed in, with the server's game parameters),
// reloads and finds the progress kept, then plays offline without the online settings. Fails
// when the download is over its budget. Prints the download size, the time to the first screen
// and the frame cost during a drag; keeps a screenshot of the level in play at a phone's CSS
// size.
//
//   node browser_test.cjs --web BUILD_WEB --server BRENVIK_SERVER --artefacts DIR [--chromium EXE]
//
// Exits 77 (skipped) with one line saying why when the web build or puppeteer-core is missing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');

const SKIP = 77;
// The whole download a phone makes for the page, as the server sends it.
const BUDGET_MB = 15;
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function args() {
  const out = {chromium: '/usr/bin/chromium'};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  return out;
}

function skip(why) {
  console.log('SKIPPED: browser test: ' + why);
  process.exit(SKIP);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls fn() in the page until it returns something truthy; fails after timeoutMs.
async function waitFor(page, what, fn, timeoutMs = 30000, arg = null) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() > end) {
      const state = await page.evaluate(() => window.brenvikState && window.brenvikState());
      throw new Error('timed out waiting for ' + what + '; state: ' + JSON.stringify(state));
    }
    await sleep(50);
  }
}

// brenvik-server with --web on a free loopback port, in a data folder of its own.
function gameServer(exe, dir) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvik-web-server-'));
  const child = spawn(exe, ['--data-dir', data, '--listen', '127.0.0.1:0', '--no-seed', '--web', dir],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  // SIGTERM, then SIGKILL if it has not ended 5 s later, and SIGKILL when this script ends
  // any other way: no run leaves a server behind, even one stuck at start.
  const alive = () => child.exitCode === null && child.signalCode === null;
  const kill = () => { if (alive()) child.kill('SIGKILL'); };
  process.on('exit', kill);
  const stop = () => {
    if (alive()) {
      child.kill('SIGTERM');
      setTimeout(kill, 5000).unref();
    }
    fs.rmSync(data, {recursive: true, force: true});
  };
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => { stop(); reject(new Error('brenvik-server did not start')); }, 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /listening on (\S+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        // By another name than the server knows itself by (its client.json names 127.0.0.1):
        // the page must reach its API at whatever address it was loaded from.
        resolve({url: m[1].replace('//127.0.0.1:', '//localhost:') + '/play/', stop});
      }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('brenvik-server ended at start: ' + code)); });
  });
}

// Bytes a browser downloads for the page, gzip-compressed as the server sends them.
function downloadSize(dir) {
  let raw = 0, packed = 0;
  for (const f of ['brenvik.html', 'brenvik.js', 'brenvik.wasm', 'brenvik.data']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    raw += bytes.length;
    const gz = path.join(dir, f + '.gz');
    packed += fs.existsSync(gz) ? fs.statSync(gz).size : zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, packed};
}

const state = (page) => page.evaluate(() => window.brenvikState());

// Spells word with one finger: down on its first letter, through the others, up on the last.
// Wheel points are in the game's screen pixels; the touch is in the page's CSS pixels.
async function spellByTouch(page, word) {
  const s = await state(page);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height};
  });
  const used = new Set();
  const points = [...word].map((ch) => {
    const i = s.wheelPoints.findIndex((p, k) => !used.has(k) && p[0].toLowerCase() === ch);
    if (i < 0) throw new Error(`no free letter ${ch} on the wheel ${JSON.stringify(s.wheelPoints)}`);
    used.add(i);
    return {x: box.left + s.wheelPoints[i][1] * box.sx, y: box.top + s.wheelPoints[i][2] * box.sy};
  });
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  for (let i = 1; i < points.length; ++i) {
    // A finger passes through the points between the letters too.
    const from = points[i - 1], to = points[i];
    for (let t = 1; t <= 8; ++t) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * t / 8, from.y + (to.y - from.y) * t / 8);
      await sleep(16);
    }
  }
  await page.touchscreen.touchEnd();
}

// Waits until no word is being spelt and the wheel stands still: the game screen slides in
// after the play button, and a touch aimed at a letter mid-slide misses it on a slow machine.
async function wheelAtRest(page, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    const s = await state(page);
    const now = s.selected === '' ? JSON.stringify(s.wheelPoints) : null;
    if (now !== null && now === last) return;
    if (Date.now() > end) throw new Error('timed out waiting for the wheel at rest; state: ' + JSON.stringify(s));
    last = now;
    await sleep(150);
  }
}

// Taps the middle of a rectangle [x, y, width, height] of the game's screen pixels.
async function tapByTouch(page, rect) {
  const p = await page.evaluate(([x, y, w, h]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {x: r.left + (x + w / 2) * r.width / c.width, y: r.top + (y + h / 2) * r.height / c.height};
  }, rect);
  await page.touchscreen.tap(p.x, p.y);
}

// A first online start grants the welcome and the daily reward, one popup over the other;
// each is closed with its OK button.
async function closeRewardPopups(page) {
  for (let i = 0; i < 4; ++i) {
    const s = await state(page);
    if (!s.popups || s.popups.length === 0) return i;
    if (!s.layout.buttons.OkButton) throw new Error('a popup without an OK button: ' + JSON.stringify(s.popups));
    await tapByTouch(page, s.layout.buttons.OkButton);
    await sleep(600);  // the popup closes, the next one (if any) opens
  }
  throw new Error('popups keep coming: ' + JSON.stringify((await state(page)).popups));
}

// Served without its online settings (by a plain file server, say), the page plays offline.
async function playsOffline(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.setRequestInterception(true);
    page.on('request', (r) => (/\/online\.json$/.test(r.url()) ? r.respond({status: 404, body: ''}) : r.continue()));
    await page.goto(url);
    const home = await waitFor(page, 'the home screen offline', () => {
      const s = window.brenvikState();
      return s.screen === 'main' && s.layout && s.layout.buttons && s.layout.buttons.PlayButton ? s : null;
    }, 60000);
    await sleep(1000);  // time for a request the game should not make
    const o = (await state(page)).online;
    if (o.connected || o.signedIn || o.token || (o.requests && o.requests.length))
      throw new Error('the page without online settings went online: ' + JSON.stringify(o));
    await sleep(500);
    await tapByTouch(page, home.layout.buttons.PlayButton);
    await waitFor(page, 'the first level offline', () => {
      const s = window.brenvikState();
      return s.screen === 'game' && s.wheelPoints && s.wheelPoints.length > 0;
    }, 30000);
  } finally {
    await context.close();
  }
}

async function main() {
  const a = args();
  const web = a.web && path.resolve(a.web);
  if (!web || !fs.existsSync(path.join(web, 'brenvik.html')) || !fs.existsSync(path.join(web, 'brenvik.wasm')))
    skip(`no web build in ${web} (run make web)`);
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    skip('puppeteer-core is not installed (make web installs it)');
  }
  if (!fs.existsSync(a.chromium)) throw new Error(`no chromium at ${a.chromium} (scripts/install-deps --web installs it)`);
  const artefacts = path.resolve(a.artefacts || '.');
  fs.mkdirSync(artefacts, {recursive: true});

  // What a phone downloads is a limit of the build (unlike a speed, it does not depend on the
  // machine), so going over it fails the test.
  const size = downloadSize(web);
  console.log(`download: ${(size.raw / 1048576).toFixed(2)} MB, ${(size.packed / 1048576).toFixed(2)} MB compressed` +
              ` (budget ${BUDGET_MB} MB compressed)`);
  if (size.packed > BUDGET_MB * 1048576)
    throw new Error(`the download is ${(size.packed / 1048576).toFixed(2)} MB compressed, over its ${BUDGET_MB} MB budget`);

  if (!a.server || !fs.existsSync(a.server)) throw new Error(`no brenvik-server at ${a.server}`);
  const server = await gameServer(a.server, web);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvik-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: a.chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'],
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      if (m.type() === 'error' && !/favicon/.test(m.text())) problems.push('console: ' + m.text());
      // The page's pictures are other files than the desktop's: each must still be read.
      if (/cannot (read|decode) image/.test(m.text())) problems.push('console: ' + m.text());
    });

    const opened = Date.now();
    await page.goto(server.url);
    // The home screen, then its play button by touch.
    const home = await waitFor(page, 'the home screen', () => {
      const s = window.brenvikState();
      return s.screen === 'main' && s.layout && s.layout.buttons && s.layout.buttons.PlayButton ? s : null;
    }, 60000);
    console.log(`home screen after ${Date.now() - opened} ms (page load, on loopback); the game started` +
                ` ${Math.round(await page.evaluate(() => window.brenvikStartedAt))} ms after the navigation`);
    // Online with the server the page came from: signed in, the game parameters applied.
    await waitFor(page, 'sign-in and the game parameters', () => {
      const o = window.brenvikState().online;
      return o && o.connected && o.parameters && o.signedIn && o.token;
    }, 30000);
    console.log(`signed in with the game parameters after ${Date.now() - opened} ms`);
    await sleep(500);  // the screen's fade-in
    console.log(`closed ${await closeRewardPopups(page)} reward popups`);
    await tapByTouch(page, (await state(page)).layout.buttons.PlayButton);
    await waitFor(page, 'the first level', () => {
      const s = window.brenvikState();
      return s.screen === 'game' && s.level && s.level.id && s.wheelPoints && s.wheelPoints.length > 0;
    }, 30000);
    console.log(`first level after ${Date.now() - opened} ms (page load to a playable level, on loopback)`);

    // Nothing about the page scrolls or zooms: the canvas is the viewport.
    const layout = await page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      return {w: c.width, h: c.height, sw: document.documentElement.scrollWidth, sh: document.documentElement.scrollHeight};
    });
    if (layout.w !== PHONE.width || layout.h !== PHONE.height || layout.sw > PHONE.width || layout.sh > PHONE.height)
      throw new Error('the canvas does not fill the phone screen exactly: ' + JSON.stringify(layout));

    const first = await state(page);
    const words = first.level.words;
    let frames = null;
    for (const [i, word] of words.entries()) {
      await wheelAtRest(page);
      if (i === 0) await page.evaluate(() => window.brenvikFrameStats(true));
      await spellByTouch(page, word);
      if (i === 0) {
        frames = await page.evaluate(() => window.brenvikFrameStats(false));
        await sleep(300);
        await page.screenshot({path: path.join(artefacts, 'browser-level.png')});
      }
      await waitFor(page, `${word} found`, (w) => {
        const s = window.brenvikState();
        return s.level.completed || s.level.found.includes(w);
      }, 10000, word);
    }
    console.log(`frame cost during a drag: mean ${frames.meanMs.toFixed(2)} ms, max ${frames.maxMs.toFixed(2)} ms over ${frames.frames} frames`);
    // Headless chromium lets audio start without a touch, so only the end state is checked.
    const audio = (await state(page)).audio;
    if (audio !== 'running') problems.push(`audio is ${audio} after the first touch`);

    // A finished board offers to share a picture first; the player declines with a touch.
    const offer = await waitFor(page, 'the share offer or the next level', (next) => {
      const s = window.brenvikState();
      const offered = s.share && s.share.open && s.layout && s.layout.buttons.DismissBtn;
      return offered || JSON.stringify(s.next) !== next ? s : null;
    }, 20000, JSON.stringify(first.next));
    if (offer.share && offer.share.open) {
      await sleep(500);  // the panel's opening animation
      await tapByTouch(page, offer.layout.buttons.DismissBtn);
    }

    const done = await waitFor(page, 'the level completed and the next one set', (next) => {
      const s = window.brenvikState();
      return JSON.stringify(s.next) !== next && s.points > 0 ? s : null;
    }, 20000, JSON.stringify(first.next));

    await page.reload();
    const back = await waitFor(page, 'the home screen after the reload', () => {
      const s = window.brenvikState();
      return s.screen === 'main' && s.playCaption ? s : null;
    }, 60000);
    for (const key of ['next', 'points', 'coins'])
      if (JSON.stringify(back[key]) !== JSON.stringify(done[key]))
        problems.push(`after the reload ${key} is ${JSON.stringify(back[key])}, was ${JSON.stringify(done[key])}`);

    await playsOffline(browser, server.url);
    console.log('without its online settings the page plays offline');
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (problems.length) throw new Error(problems.join('\n'));
  console.log('browser test passed');
}

main().catch((e) => {
  console.error('FAILED: browser test: ' + (e && e.stack || e));
  process.exit(1);
});
