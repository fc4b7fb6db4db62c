// The web build in Debian's headless chromium, on a loopback server, as a phone would use it:
// the whole flow by touch (splash, "Jugar", two fingers at once, a held jump, a shot, death, game
// over, the share, "Reintentar", the back gesture, the quit window, quitting), a reload that keeps
// the best score, a start with the server gone (the service worker), the share's fallback without
// the Web Share API, and the page's word to a browser that cannot run the game. A screenshot of
// each step goes to OUT_DIR; none may be blank.
//   node tools/web/test/browser_test.js SITE_DIR OUT_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const [siteDir, outDir] = process.argv.slice(2);
const SHARE_TEXT = 'Hey, mira mi highscore en Zandrel Game, un juego de Brisko';
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const C = {
  play: 'MainMenu/Canvas/Menu/Play',
  jump: 'Hud/JumpButton',
  attack: 'Hud/AttackButton',
  retry: 'GameOverPopup/Window/Panel/Retry',
  share: 'GameOverPopup/Window/Panel/Share',
  quitYes: 'QuitGamePopup/Window/Panel/Yes',
};

let step = 0;
function log(text) {
  console.log(`browser: ${text}`);
}

// The distinct colours of a PNG screenshot (8-bit RGB or RGBA, not interlaced), counted up to
// `enough`: a blank or single-colour screen has one or two.
function colours(png, enough = 64) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(data[8] === 8 && channels && data[12] === 0, 'an 8-bit RGB(A) screenshot');
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const line = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height && seen.size < enough; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (src[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; x += 7) seen.add(line.readUIntBE(x * channels, 3));
    line.copy(prev);
  }
  return seen.size;
}

async function shot(page, name) {
  const file = path.join(outDir, `${String(++step).padStart(2, '0')}-${name}.png`);
  const png = Buffer.from(await page.screenshot({ path: file }));
  const n = colours(png);
  assert.ok(n >= 16, `screenshot ${file} is blank (${n} colours)`);
  log(`screenshot ${file}`);
}

async function until(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Where a control of the game is, in page points; null when it is not on screen.
async function centre(page, control) {
  return page.evaluate((control) => {
    if (!window.Module || !Module.calledRun) return null;
    const at = Module.ccall('zandrel_control_centre', 'number', ['string'], [control]);
    if (!at) return null;
    const scale = Module.canvas.width / Module.canvas.clientWidth;
    return { x: Module.HEAPF32[at >> 2] / scale, y: Module.HEAPF32[(at >> 2) + 1] / scale };
  }, control);
}

async function summary(page) {
  return JSON.parse(await page.evaluate(() =>
    Module.UTF8ToString(Module.ccall('zandrel_summary', 'number', [], []))));
}

// The object at `path` as the game has it: x, y and, for a control, pressed and interactable.
async function objectState(page, path) {
  return page.evaluate((path) => {
    const at = Module.ccall('zandrel_object_state', 'number', ['string'], [path]);
    return at ? JSON.parse(Module.UTF8ToString(at)) : null;
  }, path);
}

// Two fingers at once through the DevTools protocol: one taps the attack button and, while it is
// still down, another takes the jump control and holds it; the attack acts at once, the held jump
// once the attack is over. The protocol lifts every finger at once (its touchEnd has no points),
// so which release ends which control is left to the unit tests.
async function twoFingers(page) {
  const control = async (path, flag) => ((await objectState(page, path)) || {})[flag];
  const jump = await centre(page, C.jump), attack = await centre(page, C.attack);
  await until('the attack button to be usable', 15, () => control(C.attack, 'interactable'));
  const ground = (await objectState(page, 'Player')).y;
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const a = { x: attack.x, y: attack.y, id: 1 }, j = { x: jump.x, y: jump.y, id: 2 };
  await touch('touchStart', [a]);
  await until('the attack to start', 5, async () => !(await control(C.attack, 'interactable')));
  await touch('touchStart', [a, j]);
  await until('the second finger on the jump control', 5, () => control(C.jump, 'pressed'));
  assert.ok(await control(C.attack, 'pressed'), 'the first finger still holds the attack button');
  await shot(page, 'two-fingers');
  await until('the held jump to take off', 5, async () =>
    (await objectState(page, 'Player')).y > ground + 0.3);
  await touch('touchEnd', []);
  await until('both fingers to lift', 5, async () =>
    !(await control(C.jump, 'pressed')) && !(await control(C.attack, 'pressed')));
  await cdp.detach();
  log('two fingers: the attack and the held jump both acted');
}

// The protocol cannot lift one finger of two, so this sequence is sent as the browser's own touch
// events on the canvas: a finger on attack, another on the jump control, then the jump finger
// lifts first, which ends the jump and leaves the attack finger's press alone.
async function fingersLiftOneByOne(page) {
  const control = async (path, flag) => ((await objectState(page, path)) || {})[flag];
  const jump = await centre(page, C.jump), attack = await centre(page, C.attack);
  await until('the attack button to be usable', 15, () => control(C.attack, 'interactable'));
  const send = (type, changed, touching) => page.evaluate((type, changed, touching) => {
    const canvas = Module.canvas;
    const make = (p) => new Touch({ identifier: p.id, target: canvas, clientX: p.x, clientY: p.y,
      pageX: p.x, pageY: p.y, screenX: p.x, screenY: p.y });
    canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true,
      touches: touching.map(make), targetTouches: touching.map(make),
      changedTouches: changed.map(make) }));
  }, type, changed, touching);
  const a = { x: attack.x, y: attack.y, id: 11 }, j = { x: jump.x, y: jump.y, id: 12 };
  await send('touchstart', [a], [a]);
  await until('the attack to start', 5, async () => !(await control(C.attack, 'interactable')));
  await send('touchstart', [j], [a, j]);
  await until('the second finger on the jump control', 5, () => control(C.jump, 'pressed'));
  await send('touchend', [j], [a]);
  await until('the jump to end with its finger', 5, async () => !(await control(C.jump, 'pressed')));
  assert.ok(await control(C.attack, 'pressed'), 'the attack finger still holds its button');
  await send('touchend', [a], []);
  await until('the attack finger to lift', 5, async () => !(await control(C.attack, 'pressed')));
  log('one finger lifted of two: only its own control let go');
}

async function tap(page, control, seconds = 30) {
  const at = await until(`'${control}' on screen`, seconds, () => centre(page, control));
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

async function openGame(browser, url, { stubShare = false } = {}) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  page.errors = [];
  page.lines = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => page.lines.push(m.text()));
  if (stubShare) {
    await page.evaluateOnNewDocument(() => {
      navigator.canShare = (data) => !!(data && data.files);
      navigator.share = async (data) => {
        const files = [];
        for (const f of data.files)
          files.push({ name: f.name, type: f.type, head: Array.from(new Uint8Array(await f.arrayBuffer()).slice(0, 8)) });
        window.sharedData = { files, text: data.text };
      };
    });
  }
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

function noErrors(page) {
  assert.deepStrictEqual(page.errors, [], 'no exception on the page');
  const bad = page.lines.filter((l) => /^\[(error|critical)\]|Aborted|exception/i.test(l));
  assert.deepStrictEqual(bad, [], 'no error in the game log');
}

// Milliseconds of game work (the frame callback) of each display frame while `during` runs.
async function frameWork(page, during) {
  await page.evaluate(() => {
    window.frameWork = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.frameWork.push(performance.now() - start); };
  });
  await during();
  const ms = await page.evaluate(() => window.frameWork.slice().sort((a, b) => a - b));
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))] || 0;
  return `${ms.length} frames, median ${at(0.5).toFixed(2)} ms, 95th percentile ${at(0.95).toFixed(2)} ms, most ${at(1).toFixed(1)} ms`;
}

// Plays from the menu to the game-over window: a held jump, a shot, then no more input.
async function playToGameOver(page, withShots) {
  let jump;
  const load = await frameWork(page, async () => {
    await tap(page, C.play, 60);
    jump = await until('the HUD', 30, () => centre(page, C.jump));
  });
  if (withShots) log(`game work per display frame from "Jugar" to the game: ${load}`);
  if (withShots) {
    await new Promise((r) => setTimeout(r, 1500));  // the fade from black
    await shot(page, 'game');
    await twoFingers(page);
    await page.touchscreen.touchStart(jump.x, jump.y);
    await new Promise((r) => setTimeout(r, 350));
    await shot(page, 'held-jump');
    await page.touchscreen.touchEnd();
    await new Promise((r) => setTimeout(r, 2500));
    await until('the attack button to be usable', 10, async () =>
      ((await objectState(page, C.attack)) || {}).interactable);
    await tap(page, C.attack);
    await new Promise((r) => setTimeout(r, 300));
    await shot(page, 'shot');
    log(`game work per display frame in play: ${await frameWork(page, () =>
      new Promise((r) => setTimeout(r, 3000)))}`);
  }
  await until('the game-over window', 180, () => centre(page, C.retry));
  await new Promise((r) => setTimeout(r, 1000));  // its show animation
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const launch = () => puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args });
  let server = await serve(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let browser = await launch();
  try {
    // The whole flow by touch, with the share sheet stubbed.
    const started = Date.now();
    let page = await openGame(browser, url, { stubShare: true });
    const first = await until('the first frame', 30, () =>
      page.evaluate(() => window.Module && Module.firstFrameAt));
    log(`first frame ${first.toFixed(0)} ms after the navigation began (${Date.now() - started} ms here)`);
    await new Promise((r) => setTimeout(r, 300));
    await shot(page, 'splash');
    await until('the menu', 60, () => centre(page, C.play));
    await new Promise((r) => setTimeout(r, 800));
    await shot(page, 'menu');
    await playToGameOver(page, true);
    await shot(page, 'game-over');
    const runs = (await summary(page)).runs || [];
    assert.strictEqual(runs.length, 1, 'one run ended');
    const best = runs[0].score;
    assert.ok(best > 0 && runs[0].new_highscore, `a new best score on a fresh profile (${best})`);

    await tap(page, C.share);
    const shared = await until('the stubbed share', 15, () => page.evaluate(() => window.sharedData));
    assert.strictEqual(shared.text, SHARE_TEXT);
    assert.strictEqual(shared.files.length, 1);
    assert.strictEqual(shared.files[0].type, 'image/png');
    assert.deepStrictEqual(shared.files[0].head, [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG file');
    await until('the share to complete', 10, () => page.lines.some((l) => l.includes('Share Result = shared')));

    await tap(page, C.retry);
    await until('a new run', 30, async () => !(await centre(page, C.retry)) && centre(page, C.jump));
    await new Promise((r) => setTimeout(r, 1500));  // the fade from black
    await shot(page, 'retry');
    await page.evaluate(() => history.back());  // the phone's back gesture
    await until('the quit window', 15, () => centre(page, C.quitYes));
    await new Promise((r) => setTimeout(r, 800));
    await shot(page, 'quit-window');
    // With the quit window open, the back gesture closes it; the next one opens it again.
    await page.evaluate(() => history.back());
    await until('the quit window to close', 15, async () => !(await centre(page, C.quitYes)));
    await page.evaluate(() => history.back());
    await until('the quit window again', 15, () => centre(page, C.quitYes));
    await new Promise((r) => setTimeout(r, 800));
    await tap(page, C.quitYes);
    await until('the page after quitting', 15, () => page.evaluate(() =>
      getComputedStyle(document.getElementById('end')).display !== 'none'));
    await shot(page, 'after-quit');
    noErrors(page);
    // The copy to IndexedDB finishes after the game has stopped.
    await new Promise((r) => setTimeout(r, 1500));
    await page.close();

    // The same profile again: the best score was kept.
    page = await openGame(browser, url);
    await tap(page, C.play, 60);
    await until('the HUD', 30, () => centre(page, C.jump));
    await new Promise((r) => setTimeout(r, 1500));  // the fade from black
    await fingersLiftOneByOne(page);
    // The best score on disk, as the save store read it at the start.
    const again = await until('the best score read', 10, async () => (await summary(page)).best_score);
    assert.strictEqual(again, best, 'the best score survives a reload');
    noErrors(page);
    await page.close();

    // The network cut: the service worker starts the game from its cache.
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    page = await openGame(browser, url);
    await until('the menu offline', 60, () => centre(page, C.play));
    await new Promise((r) => setTimeout(r, 1500));  // the fade from black
    await shot(page, 'offline-menu');
    noErrors(page);
    await page.close();
    await browser.close();

    // No Web Share API: the picture is downloaded, the text copied, and the game's own sheet
    // shows; a tap outside it closes it.
    server = await serve(siteDir, 0);
    browser = await launch();
    const fresh = `http://127.0.0.1:${server.address().port}/`;
    page = await openGame(browser, fresh);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-downloads-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await until('the menu', 60, () => centre(page, C.play));
    await playToGameOver(page, false);
    await tap(page, C.share);
    await until('the downloaded picture', 15, () =>
      fs.readdirSync(downloads).find((f) => f.endsWith('.png')));
    await new Promise((r) => setTimeout(r, 500));
    await shot(page, 'share-fallback');
    await page.touchscreen.tap(5, 5);
    await until('the fallback share to complete', 10, () =>
      page.lines.some((l) => l.includes('Share Result = dismissed')));
    noErrors(page);
    await page.close();

    // A browser without WebAssembly's exceptions is told so instead of loading the game.
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
    await page.goto(fresh, { waitUntil: 'load' });
    await new Promise((r) => setTimeout(r, 500));
    const told = await page.evaluate(() => ({
      text: document.getElementById('status').textContent, game: typeof Module.calledRun }));
    assert.deepStrictEqual(told, { text: 'Este navegador no puede abrir el juego: actualízalo para jugar.',
      game: 'undefined' }, 'an old browser is told why the game does not start');
    log('a browser without WebAssembly exceptions is told so');
    log('every check passed');
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`browser: FAILED: ${error.stack || error}`);
  process.exit(1);
});
