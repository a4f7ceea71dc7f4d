// Plays the web build in headless Chromium: node web-test.js CASE --build DIR --chromium PATH
// [--native BIN] [--shots DIR]. CASE is one of: autoplay, input, reload, hide, figures.
// Exits 0 when every check holds, 1 with the failures listed, 77 when it cannot run here.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawnSync} = require('child_process');
const {start} = require('./serve');
const frame = require('./frame');

const SKIP = 77;

function options(argv) {
  const o = {case: argv[0], build: 'build-web', chromium: '/usr/bin/chromium', native: '', shots: ''};
  for (let i = 1; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  return o;
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
  return ok;
}
// Figures are printed, and kept in figures.txt beside the screenshots for scripts/test to show.
let figuresFile = '';
function figure(name, value) {
  const line = 'figure ' + name + ' ' + value;
  console.log(line);
  if (figuresFile) fs.appendFileSync(figuresFile, line + '\n');
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The browser, as a test machine runs it: headless, software GL, nothing fetched of its own.
async function launch(o) {
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    console.log('web tests skipped: puppeteer-core is not installed (run scripts/setup-web)');
    process.exit(SKIP);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dropfort-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required',
                '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: o.chromium, headless: true, args,
                                          protocolTimeout: 600000});
  browser.profile = profile;
  return browser;
}

// A page of the game that keeps what the console says.
async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  await page.emulate({viewport, userAgent: await browser.userAgent()});
  page.logLines = [];
  page.on('console', (m) => page.logLines.push(m.text()));
  page.on('pageerror', (e) => page.logLines.push('page error: ' + e.message));
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

const trace = (page) => page.evaluate(() => (window.Module && Module.trace) || []);

// Waits until `test(trace)` holds; the trace at that point, or null after `ms`.
async function waitForTrace(page, test, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const lines = await trace(page);
    if (test(lines)) return lines;
    await sleep(200);
  }
  return null;
}

const events = (lines, name) => lines.filter((l) => l.event === name);
const lastState = (lines) => { const s = events(lines, 'state'); return s.length ? s[s.length - 1].state : ''; };

async function shot(page, o, name) {
  const png = await page.screenshot({type: 'png'});
  if (o.shots) {
    fs.mkdirSync(o.shots, {recursive: true});
    fs.writeFileSync(path.join(o.shots, name + '.png'), png);
    console.log('screenshot ' + path.join(o.shots, name + '.png'));
  }
  return frame.decode(png);
}

// Home and the fight drawn in a landscape page: the portrait game area centred, bars beside it.
async function autoplayCase(o, base) {
  const browser = await launch(o);
  try {
    const viewport = {width: 800, height: 600, deviceScaleFactor: 1};
    const area = frame.gameArea(viewport.width, viewport.height);
    // Home as a player sees it (the built-in player leaves it at once).
    const still = await openGame(browser, base + '?seed=1', viewport);
    check(await waitForTrace(still, (t) => lastState(t) === 'Home', 60000) !== null, 'the Home screen comes up');
    await sleep(1500);
    const home = await shot(still, o, 'web-home');
    check(frame.barsAreBlack(home, area), 'Home: the bars beside the game area are black');
    check(frame.isDrawn(home, area), 'Home: the game area is drawn (not blank)');
    check(frame.playButtonAt(home, area), 'Home: the Play button is where the layout puts it');
    await still.close();

    const page = await openGame(browser, base + '?autoplay&levels=2&seed=1', viewport);
    let lines = await waitForTrace(page, (t) => events(t, 'fight_start').length > 0, 240000);
    check(lines !== null, 'the built-in player reaches the fight');
    await sleep(1500);
    const fight = await shot(page, o, 'web-fight');
    check(frame.barsAreBlack(fight, area), 'fight: the bars beside the game area are black');
    check(frame.isDrawn(fight, area), 'fight: the game area is drawn (not blank)');
    check(frame.differs(home, fight, area) > 0.1, 'fight: the picture has moved on from Home');

    lines = await waitForTrace(page, (t) => events(t, 'level_end').length >= 2, 480000);
    check(lines !== null, 'two levels end (level_end twice in the trace)');
    if (lines) {
      const ends = events(lines, 'level_end');
      ends.forEach((e, i) => console.log('level_end ' + JSON.stringify(e)));
      check(ends.every((e) => e.result === 'Win' || e.result === 'Lose'), 'each level ends won or lost');
      const played = (e) => {
        const starts = events(lines, 'state').filter((s) => s.state === 'Playing' && s.t < e.t);
        return starts.length > 0 && e.t - starts[starts.length - 1].t > 10;
      };
      check(ends.every(played), 'each level was played for more than 10 s of game time');
      check(ends[0].level === 1 && ends[1].level === (ends[0].result === 'Win' ? 2 : 1),
            'the second level follows from the first one\'s result');
    }
    const exit = await waitFor(page, () => Module.exitStatus, 30000);
    check(exit === 0, 'the run ends with status 0 after --levels 2');
  } finally {
    await browser.close();
  }
}

async function waitFor(page, fn, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const v = await page.evaluate(fn);
    if (v !== undefined && v !== null) return v;
    await sleep(200);
  }
  return undefined;
}

// A real tap on Play and real drags on a phone-shaped touch page; a click in a bar does nothing.
async function inputCase(o, base) {
  const browser = await launch(o);
  try {
    const viewport = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
    const page = await openGame(browser, base + '?seed=3', viewport);
    const area = frame.gameArea(viewport.width, viewport.height);
    check(await waitForTrace(page, (t) => lastState(t) === 'Home', 60000) !== null, 'the Home screen comes up');
    await sleep(1000);
    const audioState = () => (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none';
    const before = await page.evaluate(audioState);
    // Headless Chromium may allow sound before any gesture; a phone's browser waits for one.
    console.log('audio context before the first touch: ' + before);
    const play = frame.playButtonCentre(area);
    await page.touchscreen.tap(play.x, play.y);
    check(await waitForTrace(page, (t) => lastState(t) === 'Playing', 10000) !== null, 'a tap on Play starts the level');
    const audio = await page.evaluate(audioState);
    check(audio === 'running', 'after the first touch the sound runs (audio context ' + audio + ')');

    // Drags from the middle to 40%, 60% and 50% of the width (inside the tower's walls).
    const y = area.y + area.height * 0.35;
    const drops = [];
    for (const fraction of [0.4, 0.6, 0.5]) {
      await sleep(1500);  // the next ball comes
      const before = events(await trace(page), 'drop').filter((d) => d.team === 'Blue').length;
      const x0 = area.x + area.width * 0.5, x1 = area.x + area.width * fraction;
      await page.touchscreen.touchStart(x0, y);
      for (let i = 1; i <= 8; ++i) {
        await page.touchscreen.touchMove(x0 + (x1 - x0) * i / 8, y);
        await sleep(30);
      }
      await sleep(100);
      await page.touchscreen.touchEnd();
      const lines = await waitForTrace(page, (t) => events(t, 'drop').filter((d) => d.team === 'Blue').length > before, 5000);
      const drop = lines ? events(lines, 'drop').filter((d) => d.team === 'Blue')[before] : null;
      check(drop !== null, 'a drag released at ' + fraction + ' of the width drops a ball-man');
      drops.push(drop ? drop.x : NaN);
    }
    console.log('drop x for releases at 0.4, 0.6 and 0.5 of the width: ' + drops.join(', '));
    check(drops[0] < -0.2 && drops[1] > 0.2, 'each ball-man falls on the side it was released');
    check(Math.abs(drops[0]) < 1.9 && Math.abs(drops[1]) < 1.9, 'the releases were inside the walls, not at their limit');
    check(Math.abs(drops[0] + drops[1]) < 0.3, 'releases mirrored about the middle drop mirrored ball-men');
    check(Math.abs(drops[2]) < 0.3, 'a release in the middle drops in the middle');
  } finally {
    await browser.close();
  }
  // A mouse click in the bar beside the game area is no click on Play.
  const desk = await launch(o);
  try {
    const viewport = {width: 800, height: 600, deviceScaleFactor: 1};
    const page = await openGame(desk, base + '?seed=3', viewport);
    const area = frame.gameArea(viewport.width, viewport.height);
    await waitForTrace(page, (t) => lastState(t) === 'Home', 60000);
    await sleep(1000);
    const play = frame.playButtonCentre(area);
    await page.mouse.click(area.x / 2, play.y);
    await sleep(1500);
    check(lastState(await trace(page)) === 'Home', 'a click in the bar at Play\'s height does nothing');
    await page.mouse.click(play.x, play.y);
    check(await waitForTrace(page, (t) => lastState(t) === 'Playing', 10000) !== null, 'a mouse click on Play starts the level');

    // The page turns portrait at twice the pixel density: the canvas follows, and the game
    // area fills it without bars.
    const tall = {width: 600, height: 900, deviceScaleFactor: 2};
    await page.setViewport(tall);
    await sleep(1500);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 1200 && size[1] === 1800, 'the canvas follows the resize and the pixel ratio (' + size.join(' x ') + ')');
    const img = await shot(page, o, 'web-resized');
    const whole = frame.gameArea(tall.width, tall.height);
    check(whole.x === 0 && frame.isDrawn(img, {x: 0, y: 0, width: 60, height: tall.height}, tall.width) &&
          frame.isDrawn(img, {x: tall.width - 60, y: 0, width: 60, height: tall.height}, tall.width),
          'after the resize the game is drawn to the page\'s edges');
  } finally {
    await desk.close();
  }
}

// A level won is still won after a reload: the stored level comes back from IndexedDB.
async function reloadCase(o, base) {
  const browser = await launch(o);
  try {
    const page = await openGame(browser, base + '?headless&autoplay&levels=3&seed=1', {width: 450, height: 800});
    const exit = await waitFor(page, () => Module.exitStatus, 300000);
    check(exit === 0, 'a headless run of levels ends');
    const first = events(await trace(page), 'level_end');
    const wins = first.filter((e) => e.result === 'Win').length;
    check(wins > 0, 'the built-in player wins a level (' + first.map((e) => e.result).join(', ') + ')');
    const expected = first[first.length - 1].level + (first[first.length - 1].result === 'Win' ? 1 : 0);
    check(await waitFor(page, () => Module.storageIdle ? true : null, 10000) === true,
          'the data folder is saved to IndexedDB');
    await page.goto(base + '?headless&autoplay&levels=1&seed=2', {waitUntil: 'load'});
    const lines = await waitForTrace(page, (t) => events(t, 'level_end').length >= 1, 300000);
    const level = lines ? events(lines, 'level_end')[0].level : 0;
    check(level === expected, 'after the reload the game plays level ' + expected + ' (it plays ' + level + ')');
    const id = await page.evaluate(() => localStorage.getItem('dropfort-machine-id'));
    check(/^[0-9a-f]{32}$/.test(id || '') && !page.logLines.some((l) => l.includes('no machine id')),
          'the browser keeps a device id of its own (' + id + ')');
  } finally {
    await browser.close();
  }
}

// First frame, a headless level against the native build, and what a player downloads.
async function figuresCase(o, base) {
  const files = ['dropfort.html', 'dropfort.js', 'dropfort.wasm', 'dropfort.data'].map((f) => path.join(o.build, f));
  let raw = 0, gz = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(f);
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, {level: 9}).length;
  }
  figure('web_download_mb', (raw / 1e6).toFixed(2));
  figure('web_download_gzip_mb', (gz / 1e6).toFixed(2));
  check(gz < 12e6, 'the compressed download is under 12 MB');

  const browser = await launch(o);
  try {
    const page = await openGame(browser, base, {width: 450, height: 800});
    const first = await waitFor(page, () => Module.firstHomeFrameMs, 60000);
    check(first > 0, 'the first Home frame is drawn');
    if (first > 0) figure('web_first_frame_ms', first.toFixed(0));
    await page.close();

    // One level on both sides, headless, same seed: wall milliseconds per second of game time
    // (the two builds' physics may part ways, and so may the lengths of their levels), the best
    // of a few runs of each.
    let web = Infinity, ends = [];
    for (let i = 0; i < 2; ++i) {
      const level = await openGame(browser, base + '?headless&autoplay&levels=1&seed=1', {width: 450, height: 800});
      check(await waitFor(level, () => Module.exitStatus, 300000) === 0, 'a headless level ends in the browser');
      const lines = await trace(level);
      ends = events(lines, 'level_end');
      const start = events(lines, 'state').find((s) => s.state === 'Playing');
      if (ends[0] && start) web = Math.min(web, (ends[0].wallMs - start.wallMs) / (ends[0].t - start.t));
      await level.close();
    }
    console.log('web level: ' + JSON.stringify(ends[0]) + ', ' + web.toFixed(2) + ' ms a game second');
    if (o.native && fs.existsSync(o.native)) {
      const wall = (args) => {
        const data = fs.mkdtempSync(path.join(os.tmpdir(), 'dropfort-native-'));
        const t0 = process.hrtime.bigint();
        const run = spawnSync(o.native, ['--headless', '--seed', '1', '--data-dir', data, ...args], {encoding: 'utf8'});
        const ms = Number(process.hrtime.bigint() - t0) / 1e6;
        fs.rmSync(data, {recursive: true, force: true});
        return {ms, out: run.stdout || ''};
      };
      let native = Infinity, line = '';
      for (let i = 0; i < 3; ++i) {
        const startUp = wall(['--quit-after-first-frame']).ms;
        const run = wall(['--autoplay', '--levels', '1']);
        line = run.out.split('\n').find((l) => l.startsWith('level 1 ')) || '';
        const seconds = Number((line.match(/ ([0-9.]+) s$/) || [])[1]);
        if (seconds > 0) native = Math.min(native, (run.ms - startUp) / seconds);
      }
      console.log('native level: ' + line + ', ' + native.toFixed(2) + ' ms a game second');
      if (ends[0])
        console.log('same result as the native build: ' +
                    (line.includes(' ' + ends[0].result + ' ') ? 'yes' : 'no (the physics of the two builds differ)'));
      figure('web_level_ratio', (web / native).toFixed(2));
    } else {
      console.log('web_level_ratio not measured: no native build given (--native)');
    }
  } finally {
    await browser.close();
  }
}

// Hidden or left, the page pauses the game as an app sent to the background, and the analytics
// session is posted then (to this test's server standing in for the games API).
async function hideCase(o, base, posts) {
  const browser = await launch(o);
  try {
    const api = encodeURIComponent(new URL(base).origin + '/v');
    const page = await openGame(browser, base + '?set=URL_PROD=' + api + '&set=URL_DEV=' + api, {width: 450, height: 800});
    check(await waitForTrace(page, (t) => lastState(t) === 'Home', 60000) !== null, 'the Home screen comes up');
    await sleep(3000);
    const before = posts.length;
    // The browser's own event as the page goes away (a real one would end the page itself).
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    const end = Date.now() + 10000;
    while (Date.now() < end && posts.length === before) await sleep(100);
    const sent = posts.slice(before);
    sent.forEach((p) => console.log('posted ' + p.url + ' ' + p.body.slice(0, 160)));
    check(sent.some((p) => /session/i.test(p.url + p.body)), 'leaving the page posts the analytics session');
    check(!posts.slice(0, before).some((p) => /analytics\/session/.test(p.url)),
          'no session was posted before the page was left');
  } finally {
    await browser.close();
  }
}

const CASES = {autoplay: autoplayCase, input: inputCase, reload: reloadCase, figures: figuresCase, hide: hideCase};

(async () => {
  const o = options(process.argv.slice(2));
  if (!CASES[o.case]) {
    console.error('usage: node web-test.js ' + Object.keys(CASES).join('|') + ' --build DIR --chromium PATH');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(o.build, 'dropfort.html'))) {
    console.log('web tests skipped: no web build in ' + o.build + ' (run scripts/build-web)');
    process.exit(SKIP);
  }
  if (!fs.existsSync(o.chromium)) {
    console.log('web tests skipped: no browser at ' + o.chromium + ' (run scripts/setup-web)');
    process.exit(SKIP);
  }
  if (o.shots) {
    fs.mkdirSync(o.shots, {recursive: true});
    figuresFile = path.join(o.shots, 'figures.txt');
    if (o.case === 'figures') fs.rmSync(figuresFile, {force: true});
  }
  const posts = [];
  const server = await start(o.build, 0, posts);
  const base = 'http://127.0.0.1:' + server.address().port + '/dropfort.html';
  try {
    await CASES[o.case](o, base, posts);
  } catch (e) {
    check(false, 'the case ran to its end: ' + (e && e.stack || e));
  } finally {
    server.close();
  }
  if (failures.length) {
    console.log(failures.length + ' check(s) failed');
    process.exit(1);
  }
})();
