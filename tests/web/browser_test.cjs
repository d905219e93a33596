// The browser build end to end, as a phone player meets it: Debian's headless chromium with a
// phone's viewport, touch and user agent, driven through the DevTools protocol, opens the page
// from a server on loopback.
//  - Online, installable: no installability errors; the offline copy is made; the first level
//    is played with touches along the wheel's letters (signed in, with the server's game
//    parameters); the drag neither scrolls, zooms, selects nor refreshes the page; sound starts
//    at the first touch; switching away pauses and saves at once, coming back resumes; a long
//    drag with the CPU slowed 4 times is timed; a reload keeps the progress.
//  - A new build replaces the offline copy once and deletes the old one.
//  - Offline: after an install-style first visit the server stops; the page starts from its
//    copy, the whole first level is played, the back gesture is the game's back key, and a
//    reload keeps the progress. Served without its online settings, the page plays offline too.
//  - A notch keeps the game inside the safe area; a phone held sideways shows the game upright
//    in the middle.
// Fails when the download is over its budget. Its closing lines give the figures against their
// goals: the download, the time to the home screen (first visit, and from the offline copy),
// the drag's frame cost, and the offline level. Keeps screenshots in the artefacts folder.
//
//   node browser_test.cjs --web BUILD_WEB --server BRENVIK_SERVER --artefacts DIR [--chromium EXE]
//
// Exits 77 (skipped) with one line saying why when the web build or puppeteer-core is missing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');

const SKIP = 77;
// The whole download a phone makes for the page, as the server sends it.
const BUDGET_MB = 7;
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/156.0.0.0 Mobile Safari/537.36';
// What the service worker keeps (web/brenvik-sw.js), by name relative to the page.
const OFFLINE_FILES = ['', 'brenvik.js', 'brenvik.wasm', 'brenvik.data', 'brenvik.webmanifest',
                       'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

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
      // What tells where the game is, not the whole catalogue.
      const state = await page.evaluate(() => {
        const s = window.brenvikState ? window.brenvikState() : {};
        const keys = ['scene', 'screen', 'popups', 'level', 'next', 'points', 'online', 'storage', 'paused', 'audio'];
        return Object.fromEntries(keys.filter((k) => k in s).map((k) => [k, s[k]]));
      });
      throw new Error('timed out waiting for ' + what + ' at ' + page.url() + '; state: ' + JSON.stringify(state));
    }
    await sleep(50);
  }
}

// brenvik-server with --web DIR on a loopback port (0: a free one), in a data folder of its
// own. Another server on the same port is the same origin to the browser: a new build.
function gameServer(exe, dir, port = 0) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvik-web-server-'));
  const child = spawn(exe, ['--data-dir', data, '--listen', `127.0.0.1:${port}`, '--no-seed', '--web', dir,
                           '--parent-pid', String(process.pid)],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  // SIGTERM, then SIGKILL if it has not ended 5 s later, and SIGKILL when this script ends
  // any other way: no run leaves a server behind, even one stuck at start. Answers once the
  // server has ended (its port is free for the next one).
  const alive = () => child.exitCode === null && child.signalCode === null;
  const kill = () => { if (alive()) child.kill('SIGKILL'); };
  process.on('exit', kill);
  const ended = new Promise((r) => child.on('exit', r));
  const stop = async () => {
    if (alive()) {
      child.kill('SIGTERM');
      setTimeout(kill, 5000).unref();
      await ended;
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
        resolve({url: m[1].replace('//127.0.0.1:', '//localhost:') + '/play/', port: new URL(m[1]).port, stop});
      }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('brenvik-server ended at start: ' + code)); });
  });
}

// Bytes a browser that takes Brotli downloads for the page: each file's packed copy where the
// build made one, the file as it is otherwise.
function downloadSize(dir) {
  let raw = 0, packed = 0;
  for (const f of OFFLINE_FILES.concat(['brenvik-sw.js']).map((f) => f || 'brenvik.html')) {
    const size = fs.statSync(path.join(dir, f)).size;
    raw += size;
    const br = path.join(dir, f + '.br');
    packed += fs.existsSync(br) ? fs.statSync(br).size : size;
  }
  return {raw, packed};
}

const MB = 1048576;
const state = (page) => page.evaluate(() => window.brenvikState());

// The goals of the closing lines: a figure against its limit (at most), or a plain yes or no.
const goals = [];
function goal(what, figure, limit, unit) {
  const shown = unit === 'MB' ? figure.toFixed(2) : figure.toFixed(figure < 100 ? 2 : 0);
  goals.push({what, text: `${shown} ${unit}, goal <= ${limit} ${unit}`, met: figure <= limit});
}

// A phone's tab in context: viewport, touch, user agent; errors on the page become problems.
async function phonePage(context, problems, viewport = PHONE) {
  const page = await context.newPage();
  await page.setUserAgent(PHONE_AGENT);
  await page.setViewport(viewport);
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    // An offline start's failed requests are expected: the game plays offline then.
    if (m.type() === 'error' && !/favicon|ERR_CONNECTION_REFUSED|Failed to load resource/.test(m.text()))
      problems.push('console: ' + m.text());
    // The page's pictures are other files than the desktop's: each must still be read.
    if (/cannot (read|decode) image/.test(m.text())) problems.push('console: ' + m.text());
  });
  return page;
}

async function homeScreen(page, what, timeoutMs = 60000) {
  return waitFor(page, what, () => {
    const s = window.brenvikState();
    return s.screen === 'main' && s.layout && s.layout.buttons && s.layout.buttons.PlayButton ? s : null;
  }, timeoutMs);
}

async function firstLevelInPlay(page, what) {
  return waitFor(page, what, () => {
    const s = window.brenvikState();
    return s.screen === 'game' && s.level && s.level.id && s.wheelPoints && s.wheelPoints.length > 0 ? s : null;
  }, 30000);
}

// The page's offline copy: the service worker controls the page and its cache holds every
// file. Answers the cache's name.
async function offlineCopy(page) {
  return waitFor(page, 'the offline copy', async (files) => {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return null;
    const names = (await caches.keys()).filter((n) => n.startsWith('brenvik-'));
    if (names.length !== 1) return null;
    const cache = await caches.open(names[0]);
    for (const f of files)
      if (!(await cache.match(new URL(f, document.baseURI).href))) return null;
    return names[0];
  }, 60000, OFFLINE_FILES);
}

// Maps a point of the game's screen pixels to the page's CSS pixels.
async function canvasBox(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height, sx: r.width / c.width, sy: r.height / c.height};
  });
}

async function wheelPointsOnPage(page, word) {
  const s = await state(page);
  const box = await canvasBox(page);
  const used = new Set();
  return [...word].map((ch) => {
    const i = s.wheelPoints.findIndex((p, k) => !used.has(k) && p[0].toLowerCase() === ch);
    if (i < 0) throw new Error(`no free letter ${ch} on the wheel ${JSON.stringify(s.wheelPoints)}`);
    used.add(i);
    return {x: box.left + s.wheelPoints[i][1] * box.sx, y: box.top + s.wheelPoints[i][2] * box.sy};
  });
}

// Spells word with one finger: down on its first letter, through the others, up on the last.
async function spellByTouch(page, word) {
  const points = await wheelPointsOnPage(page, word);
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
  const box = await canvasBox(page);
  const [x, y, w, h] = rect;
  await page.touchscreen.tap(box.left + (x + w / 2) * box.sx, box.top + (y + h / 2) * box.sy);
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

// Plays the level in play to its end by touch and declines the share offer. Answers the state
// once the next level is set. With check, the first word's drag is watched: the page must not
// scroll, zoom, select or let the browser have the touch (pull-to-refresh).
async function playLevel(page, artefacts, check = null) {
  const first = await state(page);
  for (const [i, word] of first.level.words.entries()) {
    await wheelAtRest(page);
    if (i === 0 && check) await page.evaluate(() => {
      window.brenvikFrameStats(true);
      window.dragWatch = {moves: 0, leftToBrowser: 0};
      window.addEventListener('touchmove', (e) => {
        ++window.dragWatch.moves;
        if (!e.defaultPrevented) ++window.dragWatch.leftToBrowser;
      }, {passive: true});
    });
    await spellByTouch(page, word);
    if (i === 0 && check) await check();
    if (i === 0 && artefacts) {
      await sleep(300);
      await page.screenshot({path: artefacts});
    }
    await waitFor(page, `${word} found`, (w) => {
      const s = window.brenvikState();
      return s.level.completed || s.level.found.includes(w);
    }, 10000, word);
  }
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
  return waitFor(page, 'the level completed and the next one set', (next) => {
    const s = window.brenvikState();
    return JSON.stringify(s.next) !== next && s.points > 0 ? s : null;
  }, 20000, JSON.stringify(first.next));
}

function sameProgress(problems, when, now, before) {
  for (const key of ['next', 'points', 'coins'])
    if (JSON.stringify(now[key]) !== JSON.stringify(before[key]))
      problems.push(`${when} ${key} is ${JSON.stringify(now[key])}, was ${JSON.stringify(before[key])}`);
}

// The page's own download: bytes on the wire for every response the tab received.
async function countDownload(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  return () => bytes;
}

// Switching to another app: the page is hidden, the game pauses and saves at once; back, it
// resumes.
async function switchesAway(context, page, problems) {
  const before = await state(page);
  const other = await context.newPage();
  await other.bringToFront();
  const away = await waitFor(page, 'the pause and its save', (syncs) => {
    const s = window.brenvikState();
    return document.hidden && s.paused && s.storage.syncs + (s.storage.syncing ? 1 : 0) > syncs ? s : null;
  }, 5000, before.storage.syncs);
  await page.bringToFront();
  await waitFor(page, 'the game resumed', () => !document.hidden && !window.brenvikState().paused, 5000);
  await other.close();
  if (before.paused) problems.push('the game was paused before the page was hidden');
  return away;
}

// A 5 s drag round the wheel's letters with the CPU slowed 4 times (a mid-range phone): the
// frame cost the game measured meanwhile.
async function slowDrag(page) {
  await wheelAtRest(page);
  const s = await state(page);
  const box = await canvasBox(page);
  const points = s.wheelPoints.map((p) => ({x: box.left + p[1] * box.sx, y: box.top + p[2] * box.sy}));
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  try {
    await page.evaluate(() => window.brenvikFrameStats(true));
    const end = Date.now() + 5000;
    await page.touchscreen.touchStart(points[0].x, points[0].y);
    for (let step = 0; Date.now() < end; ++step) {
      const from = points[Math.floor(step / 8) % points.length], to = points[(Math.floor(step / 8) + 1) % points.length];
      const t = (step % 8 + 1) / 8;
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      await sleep(16);
    }
    const frames = await page.evaluate(() => window.brenvikFrameStats(false));
    await page.touchscreen.touchEnd();
    return frames;
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  }
}

// Online and installable, played by touch, paused by switching away, kept over a reload.
async function playsOnline(browser, server, artefacts, problems) {
  const context = browser.defaultBrowserContext();
  const page = await phonePage(context, problems);
  const downloaded = await countDownload(page);
  const opened = Date.now();
  await page.goto(server.url);
  const home = await homeScreen(page, 'the home screen');
  const homeMs = Date.now() - opened;
  console.log(`home screen after ${homeMs} ms (page load, on loopback); the game started` +
              ` ${Math.round(await page.evaluate(() => window.brenvikStartedAt))} ms after the navigation`);
  goal('home screen after the navigation, on loopback', homeMs, 2000, 'ms');
  // A phone starts sound only at a touch; headless chromium may let it start at the navigation
  // (which it counts as one), so only the state after the first touch is a must.
  console.log(`audio before the first touch: ${home.audio}`);

  const cache = await offlineCopy(page);
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) problems.push('not installable: ' + JSON.stringify(installabilityErrors));
  const {errors: manifestErrors} = await cdp.send('Page.getAppManifest');
  if (manifestErrors && manifestErrors.length) problems.push('manifest: ' + JSON.stringify(manifestErrors));
  console.log(`installable, kept for offline play in ${cache}`);

  // Online with the server the page came from: signed in, the game parameters applied.
  await waitFor(page, 'sign-in and the game parameters', () => {
    const o = window.brenvikState().online;
    return o && o.connected && o.parameters && o.signedIn && o.token;
  }, 30000);
  console.log(`signed in with the game parameters after ${Date.now() - opened} ms`);
  await sleep(500);  // the screen's fade-in
  console.log(`closed ${await closeRewardPopups(page)} reward popups`);
  await tapByTouch(page, (await state(page)).layout.buttons.PlayButton);
  await firstLevelInPlay(page, 'the first level');
  console.log(`first level after ${Date.now() - opened} ms (page load to a playable level, on loopback)`);
  const audio = (await state(page)).audio;
  if (audio !== 'running') problems.push(`audio is ${audio} after the first touch`);

  // Nothing about the page scrolls or zooms: the canvas is the viewport.
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return {w: c.width, h: c.height, sw: document.documentElement.scrollWidth, sh: document.documentElement.scrollHeight};
  });
  if (layout.w !== PHONE.width || layout.h !== PHONE.height || layout.sw > PHONE.width || layout.sh > PHONE.height)
    throw new Error('the canvas does not fill the phone screen exactly: ' + JSON.stringify(layout));

  let frames = null;
  const done = await playLevel(page, path.join(artefacts, 'browser-level.png'), async () => {
    frames = await page.evaluate(() => window.brenvikFrameStats(false));
    const after = await page.evaluate(() => ({
      watch: window.dragWatch, scroll: [window.scrollX, window.scrollY, document.scrollingElement.scrollTop],
      zoom: window.visualViewport.scale, selected: String(window.getSelection()),
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
    }));
    if (!after.watch.moves || after.watch.leftToBrowser || after.scroll.some((v) => v !== 0) || after.zoom !== 1 ||
        after.selected !== '' || after.overscroll !== 'none')
      problems.push('the drag moved the page: ' + JSON.stringify(after));
  });
  console.log(`frame cost during a drag: mean ${frames.meanMs.toFixed(2)} ms, max ${frames.maxMs.toFixed(2)} ms over ${frames.frames} frames`);

  const away = await switchesAway(context, page, problems);
  console.log(`switching away paused the game and saved (${away.storage.syncs} saves written back); back, it resumed`);

  const slow = await slowDrag(page);
  console.log(`frame cost during a 5 s drag with the CPU slowed 4x: mean ${slow.meanMs.toFixed(2)} ms,` +
              ` max ${slow.maxMs.toFixed(2)} ms over ${slow.frames} frames`);
  goal('drag frame mean, CPU slowed 4x', slow.meanMs, 8, 'ms');
  goal('longest drag frame, CPU slowed 4x', slow.maxMs, 33, 'ms');

  // Online requests (the settings, sign-in, the game parameters, progress) went to the network
  // only: the cache holds the page's files and nothing else.
  const kept = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => r.url.slice(document.baseURI.length));
  }, cache);
  if (kept.length !== OFFLINE_FILES.length || kept.some((f) => !OFFLINE_FILES.includes(f)))
    problems.push('the offline copy holds other requests: ' + JSON.stringify(kept));

  const bytes = downloaded();
  console.log(`the first visit downloaded ${(bytes / MB).toFixed(2)} MB`);
  await page.reload();
  const back = await waitFor(page, 'the home screen after the reload', () => {
    const s = window.brenvikState();
    return s.screen === 'main' && s.playCaption ? s : null;
  }, 60000);
  sameProgress(problems, 'after the reload', back, done);
  await page.close();
  return bytes;
}

// A new build on the same origin: the page's next start finds it, installs it beside the old
// copy once, and the old copy is deleted; the start after that downloads nothing.
async function takesANewBuild(browser, exe, web, port, problems) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvik-new-build-'));
  let server = null;
  try {
    for (const f of fs.readdirSync(web))
      if (fs.statSync(path.join(web, f)).isFile() && /^(brenvik|icon)/.test(f)) fs.copyFileSync(path.join(web, f), path.join(copy, f));
    const sw = path.join(copy, 'brenvik-sw.js');
    const old = /const CACHE = '([^']+)'/.exec(fs.readFileSync(sw, 'utf8'))[1];
    const next = old + '-next';
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(old, next));
    for (const packed of ['.br', '.gz']) fs.rmSync(sw + packed, {force: true});  // the old worker's
    server = await gameServer(exe, copy, port);
    const page = await phonePage(browser.defaultBrowserContext(), problems);
    await page.goto(server.url);
    await homeScreen(page, 'the home screen of the old copy');
    const names = await waitFor(page, 'the new copy in place of the old', async (want) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('brenvik-'));
      return names.length === 1 && names[0] === want ? names : null;
    }, 60000, next);
    // Started again: all from the new copy, nothing from the network.
    const fromNetwork = [];
    page.on('response', (r) => {
      if (!r.fromServiceWorker() && /\/play\/(|brenvik\.(js|wasm|data))$/.test(new URL(r.url()).pathname)) fromNetwork.push(r.url());
    });
    await page.reload();
    await homeScreen(page, 'the home screen from the new copy');
    if (fromNetwork.length) problems.push('a start after the new copy downloaded ' + fromNetwork.join(', '));
    console.log(`a new build replaced the offline copy ${old} with ${names[0]}`);
    await page.close();
  } finally {
    if (server) await server.stop();
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

// An install-style first visit (the page starts, its offline copy is made), then the server
// stops: the page starts from the copy, the whole first level is played, the back gesture goes
// back in the game (and leaves from its home screen), and the progress outlives a reload.
async function playsFromTheOfflineCopy(browser, exe, web, problems) {
  const context = await browser.createBrowserContext();
  const server = await gameServer(exe, web);
  let stopped = false;
  try {
    const install = await phonePage(context, problems);
    await install.goto(server.url);
    await homeScreen(install, 'the home screen of the first visit');
    await offlineCopy(install);
    await install.close();
    await server.stop();
    stopped = true;

    const page = await phonePage(context, problems);
    // A page before the game's, for the back gesture to leave to.
    await page.goto('data:text/html,<title>before</title>');
    const opened = Date.now();
    await page.goto(server.url);
    const home = await homeScreen(page, 'the home screen from the offline copy');
    const homeMs = Date.now() - opened;
    console.log(`home screen from the offline copy after ${homeMs} ms, the server stopped`);
    goal('home screen from the offline copy', homeMs, 1000, 'ms');
    await sleep(500);
    await tapByTouch(page, home.layout.buttons.PlayButton);
    await firstLevelInPlay(page, 'the first level offline');
    const done = await playLevel(page, null);
    console.log(`played level ${JSON.stringify(done.next)} next, offline`);

    // The back gesture: the game goes back (closing the level's popup, leaving its screen) and
    // the page stays; on the home screen it leaves the page.
    await page.evaluate(() => { window.notReloaded = true; });
    const inPlay = await state(page);
    const atHome = () => {
      const s = window.brenvikState();
      return window.notReloaded && s.screen === 'main' && s.popups.length === 0 && history.state && history.state.brenvikBack;
    };
    for (let i = 0; i < 3 && !(await page.evaluate(atHome)); ++i) {
      await page.goBack({timeout: 5000}).catch(() => {});
      await sleep(1000);  // a popup closing, a screen sliding away
    }
    await waitFor(page, 'the home screen by the back gesture, the page kept', atHome, 10000);
    await page.goBack({timeout: 5000}).catch(() => {});
    await waitFor(page, 'the back gesture to leave from the home screen', () => document.title === 'before', 10000);
    console.log(`the back gesture went from the ${inPlay.screen} screen (popups ${JSON.stringify(inPlay.popups)})` +
                ' to the home screen, then left the page');

    await page.goto(server.url);
    const again = await homeScreen(page, 'the home screen after the reload, offline');
    sameProgress(problems, 'after the reload offline', again, done);
    const kept = JSON.stringify(again.next) === JSON.stringify(done.next);
    goals.push({what: 'the whole first level played offline, kept over a reload', text: kept ? 'done' : 'not kept', met: kept});
    await page.close();
  } finally {
    if (!stopped) await server.stop();
    await context.close();
  }
}

// Served without its online settings (by a plain file server, say), the page plays offline.
async function playsWithoutOnlineSettings(browser, url, problems) {
  const context = await browser.createBrowserContext();
  try {
    const page = await phonePage(context, problems);
    await page.setRequestInterception(true);
    page.on('request', (r) => (/\/online\.json$/.test(r.url()) ? r.respond({status: 404, body: ''}) : r.continue()));
    await page.goto(url);
    const home = await homeScreen(page, 'the home screen offline');
    await sleep(1000);  // time for a request the game should not make
    const o = (await state(page)).online;
    if (o.connected || o.signedIn || o.token || (o.requests && o.requests.length))
      throw new Error('the page without online settings went online: ' + JSON.stringify(o));
    await sleep(500);
    await tapByTouch(page, home.layout.buttons.PlayButton);
    await firstLevelInPlay(page, 'the first level offline');
  } finally {
    await context.close();
  }
}

// A notch and rounded corners keep the game inside the safe area; held sideways, the phone
// shows the game upright in the middle, drawn at the canvas's own size (not stretched).
async function fitsThePhonesShape(browser, url, artefacts, problems) {
  const context = await browser.createBrowserContext();
  try {
    const inset = {top: 47, bottom: 34, left: 0, right: 0};
    const notched = await phonePage(context, problems);
    const cdp = await notched.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: inset});
    await notched.goto(url);
    await homeScreen(notched, 'the home screen on a notched phone');
    const box = await canvasBox(notched);
    if (box.top !== inset.top || box.top + box.height !== PHONE.height - inset.bottom || box.width !== PHONE.width)
      problems.push('the game is not inside the safe area: ' + JSON.stringify(box));
    await notched.screenshot({path: path.join(artefacts, 'browser-notch.png')});

    const sideways = {width: PHONE.height, height: PHONE.width, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true};
    const wide = await phonePage(context, problems, sideways);
    await wide.goto(url);
    await homeScreen(wide, 'the home screen held sideways');
    const w = await canvasBox(wide);
    const centred = Math.abs(w.left + w.width / 2 - sideways.width / 2) <= 1;
    if (!centred || w.height !== sideways.height || w.width >= w.height || Math.abs(w.sx - w.sy) > 0.01)
      problems.push('held sideways the game is not upright in the middle: ' + JSON.stringify(w));
    await wide.screenshot({path: path.join(artefacts, 'browser-sideways.png')});
    console.log(`a notch keeps the game ${box.top} px down; held sideways it is ${Math.round(w.width)}x${w.height} in the middle`);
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
  for (const f of OFFLINE_FILES.concat(['brenvik-sw.js']))
    if (!fs.existsSync(path.join(web, f || 'brenvik.html'))) throw new Error(`the web build has no ${f} (run make web)`);

  // What a phone downloads is a limit of the build (unlike a speed, it does not depend on the
  // machine), so going over it fails the test.
  const size = downloadSize(web);
  console.log(`download: ${(size.raw / MB).toFixed(2)} MB, ${(size.packed / MB).toFixed(2)} MB compressed` +
              ` (budget ${BUDGET_MB} MB compressed)`);
  if (size.packed > BUDGET_MB * MB)
    throw new Error(`the download is ${(size.packed / MB).toFixed(2)} MB compressed, over its ${BUDGET_MB} MB budget`);
  goal('download, compressed', size.packed / MB, BUDGET_MB, 'MB');

  if (!a.server || !fs.existsSync(a.server)) throw new Error(`no brenvik-server at ${a.server}`);
  const server = await gameServer(a.server, web);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvik-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: a.chromium, headless: true, userDataDir: profile,
    // Sound waits for a touch, as on a phone (as far as a headless browser keeps to it).
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required'],
  });
  const problems = [];
  let serverUp = true;
  try {
    await playsOnline(browser, server, artefacts, problems);
    await playsWithoutOnlineSettings(browser, server.url, problems);
    console.log('without its online settings the page plays offline');
    await fitsThePhonesShape(browser, server.url, artefacts, problems);
    await server.stop();
    serverUp = false;
    await takesANewBuild(browser, a.server, web, server.port, problems);
    await playsFromTheOfflineCopy(browser, a.server, web, problems);
  } finally {
    await browser.close();
    if (serverUp) await server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log('goals:');
  for (const g of goals) console.log(`  ${g.what}: ${g.text}: ${g.met ? 'met' : 'NOT met'}`);
  if (problems.length) throw new Error(problems.join('\n'));
  console.log('browser test passed');
}

main().catch((e) => {
  console.error('FAILED: browser test: ' + (e && e.stack || e));
  process.exit(1);
});
