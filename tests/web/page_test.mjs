// The page's end-to-end test, in Debian's chromium, headless. tests/web/run builds the page,
// serves it on 127.0.0.1, takes kelpo-sim's pictures of the same screens and calls this with:
//
//   node page_test.mjs ADDRESS TITLE.rgb CARD.rgb HOVER.rgb OUT-DIR DAY.events DAY.rgb
//
// TITLE.rgb, CARD.rgb and HOVER.rgb are the simulator's title menu, day 1's card and the title
// menu with the pointer on its second item, 512 x 288 RGB bytes. DAY.events is a bot's play from
// the title through day 1 to its tally (kelpo-record), DAY.rgb the simulator's picture at its end.
// Checks: the title menu on the canvas equals the simulator's pixel for pixel; the first key
// starts the sound and the title's tune is heard in the page's audio graph; at the idle title
// the page puts nothing on the canvas over a second, and a key that moves the menu's cursor is
// drawn as the simulator draws it; Enter plays an
// effect and starts the story, F1 opens the help page in a new tab, Esc then reaches day 1's card, equal to the simulator's; a game
// saved from the pause menu is there after a reload; the pointer over the canvas is mapped to
// the game's pixels; stored entries that are no file of the save folder are skipped and named on
// the console, and the page starts with its data and the save as they were; the console shows no
// error. Then, each in a fresh browser context: the bytes sent before the first frame by the plain
// server are 2.5 MB or less, the loading shows on the prompt, and a key while loading starts the
// sound once the game is ready; on an emulated phone held upright and sideways, the whole picture
// is on the screen beside its touch controls, day 1 is played to its tally with touches alone on
// the test clock (?clock=test: the test runs the ticks, as the simulator does) and ends on the
// simulator's picture, the game hears exactly the key calls a keyboard playing the same presses
// makes, two fingers hold two buttons at once, a swipe on the picture leaves the page where it is,
// and turning the phone re-fits the picture; a stubbed game controller, plugged in mid-game and
// unplugged while it holds a key, makes the key calls and the picture the keyboard makes; and the page's media player answers the media book's
// table of command forms (tests/fixtures/media-book.txt) as the desktop and the simulator do. Last, in the first context: Chromium finds the page
// installable, and offline the page reloads from its service worker with the saved game, which
// Continue loads in one step. Prints the page's start-up time, bytes and memory for the README's
// table (OUT-DIR/figures.txt).
import fs from 'node:fs';
import path from 'node:path';
import puppeteer, { KnownDevices } from 'puppeteer-core';

const [address, titleFile, cardFile, hoverFile, outDir, dayEventsFile, dayFile] = process.argv.slice(2);
const failures = [];
const consoleErrors = [];
const consoleLines = [];
const lines = [];
function say(line) { console.log(line); lines.push(line); }
function check(ok, what) {
  say(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The canvas's pixels as RGB bytes (the page keeps them exactly: no smoothing, no alpha).
async function canvasRgb(page) {
  const encoded = await page.evaluate(() => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 512, 288).data;
    let s = '';
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(s);
  });
  return Buffer.from(encoded, 'base64');
}

// The number of pixels that differ; the page's picture is written beside the test's output when
// any does, to be looked at.
function differingPixels(actual, expectedFile, name) {
  const expected = fs.readFileSync(expectedFile);
  let differ = 0;
  for (let i = 0; i < 512 * 288; ++i) {
    if (actual[3 * i] !== expected[3 * i] || actual[3 * i + 1] !== expected[3 * i + 1] ||
        actual[3 * i + 2] !== expected[3 * i + 2]) differ++;
  }
  if (differ > 0) fs.writeFileSync(path.join(outDir, `${name}-page.rgb`), actual);
  return differ;
}

const waitFor = (page, fn, arg, timeout = 30000) => page.waitForFunction(fn, { timeout, polling: 50 }, arg);
const scene = (page) => page.evaluate(() => window.kelpoScene);

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(outDir, 'profile'),
  args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-gpu'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 640 });
  const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
  page.on('console', (m) => {
    consoleLog.write(`${m.type()}: ${m.text()}\n`);
    consoleLines.push(m.text());
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  // A request the page itself gave up (a tune closed or the page reloaded while its recording
  // was still coming) is no fault; any other failed request is.
  page.on('requestfailed', (r) => {
    const why = r.failure() ? r.failure().errorText : '';
    if (why !== 'net::ERR_ABORTED') consoleErrors.push(`request failed: ${r.url()} (${why})`);
  });

  const loadStarted = Date.now();
  await page.goto(`${address}?lang=ja`, { waitUntil: 'load' });
  // The title menu is up from tick 61 to tick 500 and does not change meanwhile.
  await waitFor(page, () => window.kelpoStats && window.kelpoStats.ticks >= 70, undefined, 60000);
  const stats = await page.evaluate(() => ({
    firstFrameMs: window.kelpoStats.firstFrameMs,
    ticks: window.kelpoStats.ticks,
    scale: document.getElementById('canvas').style.width,
  }));
  say(`page: first frame (the title's first picture) ${stats.firstFrameMs.toFixed(0)} ms after navigation`);
  say(`page: canvas shown ${stats.scale} wide (a whole-number scale of 512)`);
  check(stats.scale === '1024px', 'the canvas is scaled by a whole number (2 in a 1100 x 640 viewport)');
  check(differingPixels(await canvasRgb(page), titleFile, 'title') === 0,
        "the title menu equals kelpo-sim's picture pixel for pixel");
  check(await page.evaluate(() => !document.getElementById('prompt').hidden), 'the page asks for a key to start the sound');

  // The graph carries no analyser of the test's until the test first reads the peaks; reading
  // them now, before the first key, hangs them on so that the tune's first sound is timed.
  check(await page.evaluate(() => !window.kelpoAudioTapped()), "the audio graph has no analyser before the test asks for one");
  await page.evaluate(() => window.kelpoAudioPeaks());

  // The first key only starts the sound; the title's tune is already playing in the game.
  await page.keyboard.press('Shift');
  await waitFor(page, () => document.getElementById('prompt').hidden);
  await waitFor(page, () => window.kelpoAudioPeaks().music > 0.01, undefined, 15000).catch(() => {});
  const musicPeak = await page.evaluate(() => window.kelpoAudioPeaks().music);
  check(musicPeak > 0.01, `the title's tune is heard in the audio graph (peak ${musicPeak.toFixed(3)})`);
  const musicDelay = await page.evaluate(() => window.kelpoStats.firstMusicMs - window.kelpoStats.soundStartedMs);
  say(`page: the title's tune sounds ${musicDelay.toFixed(0)} ms after the first key`);
  // The effects have a context of their own with small buffers, so that one sounds within a game
  // tick (50 ms) of the game's play, and it sleeps while only the tune plays, in its own.
  const latency = await page.evaluate(() => ({
    effects: window.kelpoAudioContext.baseLatency + (window.kelpoAudioContext.outputLatency || 0),
    music: window.kelpoMusicContext.baseLatency + (window.kelpoMusicContext.outputLatency || 0),
  }));
  say(`page: the audio output's latency: ${(latency.effects * 1000).toFixed(0)} ms for the effects, ${(latency.music * 1000).toFixed(0)} ms for the tune`);
  check(latency.effects <= 0.05, `an effect reaches the output within a game tick (${(latency.effects * 1000).toFixed(0)} ms)`);
  const asleep = await waitFor(page, () => window.kelpoAudioContext.state === 'suspended', undefined, 5000).then(() => true, () => false);
  check(asleep && await page.evaluate(() => window.kelpoMusicContext.state === 'running'),
        "at the idle title the effects' context sleeps while the tune's plays on");

  // The idle title: the game ticks on, but nothing on the picture changes, so the page puts
  // nothing on the canvas; a key that moves the menu's cursor is drawn, and the picture then
  // equals the simulator's with the cursor there (the pointer on the second item lights it the
  // same way), and back.
  const drawn = () => page.evaluate(() => ({ uploads: window.kelpoStats.uploads, ticks: window.kelpoStats.ticks }));
  const idleFrom = await drawn();
  await waitFor(page, (t) => window.kelpoStats.ticks >= t + 20, idleFrom.ticks);
  const idleTo = await drawn();
  check(idleTo.uploads === idleFrom.uploads,
        `at the idle title nothing is drawn on the canvas (${idleTo.uploads - idleFrom.uploads} rectangles in ${idleTo.ticks - idleFrom.ticks} ticks)`);
  // Between those ticks the page did the warm-up's work (the faces, the glyphs, the layers' and
  // sheets' memory) that the story and the first day card would otherwise wait for.
  const warmedAt = await page.evaluate(() => window.kelpoStats.warmedUpAtTick);
  check(warmedAt > 0 && warmedAt <= idleTo.ticks, `the idle warm-up is done at the idle title (after tick ${warmedAt})`);
  await page.keyboard.press('ArrowDown');
  await waitFor(page, (n) => window.kelpoStats.uploads > n, idleTo.uploads, 5000).catch(() => {});
  const downTo = await drawn();
  check(downTo.uploads > idleTo.uploads && differingPixels(await canvasRgb(page), hoverFile, 'down') === 0,
        "Down at the idle title is drawn: the second item lights, as in kelpo-sim's picture");
  await page.keyboard.press('ArrowUp');
  await waitFor(page, (n) => window.kelpoStats.uploads > n, downTo.uploads, 5000).catch(() => {});
  check(differingPixels(await canvasRgb(page), titleFile, 'up') === 0, 'Up then lights the first item again');

  // F1 opens the help page in a new tab, and the game goes on in its own.
  const helpTab = browser.waitForTarget((t) => t.url().endsWith('/help/page-ja.html'), { timeout: 10000 }).catch(() => null);
  await page.keyboard.press('F1');
  const help = await helpTab;
  check(help !== null, 'F1 opens the help page in a new tab');
  if (help) { const helpPage = await help.page(); if (helpPage) await helpPage.close(); }
  await page.bringToFront();

  await page.keyboard.press('Enter');
  await waitFor(page, () => window.kelpoScene === 2);
  await waitFor(page, () => window.kelpoAudioPeaks().effects > 0.01, undefined, 10000).catch(() => {});
  const effectPeak = await page.evaluate(() => window.kelpoAudioPeaks().effects);
  check(effectPeak > 0.01, `Enter's effect is heard in the audio graph (peak ${effectPeak.toFixed(3)})`);
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.kelpoScene === 3);
  const cardTick = await page.evaluate(() => window.kelpoStats.ticks);
  await waitFor(page, (t) => window.kelpoStats.ticks >= t + 5, cardTick);
  check(await scene(page) === 3, 'Enter, then Esc, reaches day 1\'s card');
  check(differingPixels(await canvasRgb(page), cardFile, 'card') === 0,
        "day 1's card equals kelpo-sim's picture pixel for pixel");

  // Into play, then the pause menu's third item saves the game.
  await page.keyboard.press('ArrowDown');
  await waitFor(page, () => window.kelpoScene === 0);
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.kelpoScene === 11);
  const savedBefore = await page.evaluate(() => window.kelpoPersisted || 0);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await waitFor(page, (n) => (window.kelpoPersisted || 0) > n, savedBefore);
  const saved = await page.evaluate(() => Module.FS.readFile('/persist/kelpo/SaveData.txt', { encoding: 'utf8' }));
  const shipped = await page.evaluate(() => Module.FS.readFile('/data/SaveData.txt', { encoding: 'utf8' }));
  say(`page: saved game ${JSON.stringify(saved)}`);
  check(saved !== shipped && saved.startsWith('1\n0\n0\n5\n'), 'the pause menu saved day 1 into the browser\'s storage');
  let keepAnswer;
  for (let i = 0; i < 100 && keepAnswer === undefined; ++i) {
    keepAnswer = consoleLines.find((l) => /^kelpo: the browser (keeps|may clear|did not answer)/.test(l));
    if (keepAnswer === undefined) await new Promise((r) => setTimeout(r, 50));
  }
  check(keepAnswer !== undefined, `the first save asks the browser to keep its storage (${keepAnswer})`);
  const leftOver = await page.evaluate(() => Module.FS.readdir('/persist/kelpo').filter((n) => n.endsWith('.new')));
  check(leftOver.length === 0, 'no half-written save is left beside it');
  const memory = await page.evaluate(() => ({
    wasm: Module.HEAP8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  say(`page: memory: wasm ${(memory.wasm / 1048576).toFixed(1)} MiB, JavaScript heap ${(memory.js / 1048576).toFixed(1)} MiB`);

  await page.reload({ waitUntil: 'load' });
  await waitFor(page, () => window.kelpoStats && window.kelpoStats.ticks >= 1, undefined, 60000);
  const reloaded = await page.evaluate(() => Module.FS.readFile('/persist/kelpo/SaveData.txt', { encoding: 'utf8' }));
  check(reloaded === saved, 'the saved game is there after a reload');

  // The pointer at game pixel (300, 258), on the canvas scaled by 2: the second item of the
  // title menu lights up, as in the simulator's picture.
  await waitFor(page, () => window.kelpoStats.ticks >= 70, undefined, 60000);
  await page.keyboard.press('Shift');
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { x: r.left, y: r.top }; });
  await page.mouse.move(box.x + 300 * 2 + 1, box.y + 258 * 2 + 1);
  const hoverTick = await page.evaluate(() => window.kelpoStats.ticks);
  await waitFor(page, (t) => window.kelpoStats.ticks >= t + 3, hoverTick);
  check(differingPixels(await canvasRgb(page), hoverFile, 'hover') === 0,
        "the pointer lights the title's second item, as in kelpo-sim's picture");

  // Entries in the browser's store that are no file of the save folder: paths with "..", paths
  // outside the folder, paths onto the game's own data files, a folder under a file's name, a
  // file with no contents, an entry that is no entry, a key that is no path, and the save folder
  // itself stored as a file with a time that is no date. The game's own save stays beside them,
  // as the game stored it.
  const ownFiles = ['/data/Kelpo1.mid', '/data/Story.txt', '/data/SaveData.txt', '/data/Dat1.dat'];
  const fingerprints = (paths) => page.evaluate((paths) => paths.map((p) => {
    const bytes = Module.FS.readFile(p);
    let h = 2166136261;
    for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
    return `${p} ${bytes.length} ${h}`;
  }), paths);
  const ownBefore = await fingerprints(ownFiles);
  const listing = () => page.evaluate(() => ['/data', '/persist', '/persist/kelpo'].map((d) => Module.FS.readdir(d).join(' ')));
  const listingBefore = await listing();
  const hostileKeys = await page.evaluate(() => new Promise((resolve, reject) => {
    const file = (text) => ({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(text) });
    const folder = () => ({ timestamp: new Date(), mode: 0o40777 });
    const entries = [
      ['/persist/../data/Kelpo1.mid', file('not a tune')],
      ['/persist/../data/Story.txt', file('not the story')],
      ['/persist/kelpo/../../data/SaveData.txt', file('31\n9\n9\n9\n')],
      ['/persist/kelpo/../kelpo/SaveData.txt', file('31\n9\n9\n9\n')],
      ['/data/Dat1.dat', file('not a day')],
      ['/persist/../data', folder()],
      ['/persist/kelpo/sub', folder()],
      ['/persist/kelpo/sub/SaveData.txt', file('31\n9\n9\n9\n')],
      ['/persist/kelpo/Notes.txt', folder()],
      ['/persist/kelpo/Empty.txt', { timestamp: new Date(), mode: 0o100666 }],
      ['/persist/kelpo/Odd.txt', 'no entry'],
      ['/persist/kelpo/..', folder()],
      ['/persist/kelpo/', file('no name')],
      ['/persist', folder()],
      [42, file('a number')],
      ['/persist/kelpo', { timestamp: 5, mode: 0o100666, contents: new TextEncoder().encode('the folder') }],
    ];
    const open = indexedDB.open('/persist');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const [key, value] of entries) store.put(value, key);
      transaction.oncomplete = () => { db.close(); resolve(entries.map(([key]) => JSON.stringify(key))); };
      transaction.onerror = () => reject(String(transaction.error));
    };
  }));
  consoleLines.length = 0;
  await page.reload({ waitUntil: 'load' });
  const started = await waitFor(page, () => window.kelpoStats && window.kelpoStats.ticks >= 70, undefined, 60000)
    .then(() => true, () => false);
  check(started, 'the title comes up (ticks advance) with odd entries in the browser\'s storage');
  if (started) {
    const kept = await page.evaluate(() => Module.FS.readFile('/persist/kelpo/SaveData.txt', { encoding: 'utf8' }));
    check(kept === saved, 'the saved game beside them is read back');
    check(JSON.stringify(await fingerprints(ownFiles)) === JSON.stringify(ownBefore),
          "the page's own data files are unchanged");
    check(JSON.stringify(await listing()) === JSON.stringify(listingBefore),
          'no file or folder is added to the data or the save folder');
  }
  const unreported = hostileKeys.filter((key) => !consoleLines.some((l) => l.includes(`kelpo: skipped ${key} `)));
  check(unreported.length === 0, `the console reports each skipped entry${unreported.length ? ': not ' + unreported.join(', ') : ''}`);
  if (started) {
    // The next write-back keeps the save as it is.
    const persistedBefore = await page.evaluate(() => window.kelpoPersisted || 0);
    await page.evaluate(() => Module.kelpoPage.persist());
    const written = await waitFor(page, (n) => (window.kelpoPersisted || 0) > n, persistedBefore, 10000)
      .then(() => true, () => false);
    check(written, 'the browser\'s storage is written after them');
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persist');
      open.onerror = () => reject(String(open.error));
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/persist/kelpo/SaveData.txt');
        get.onsuccess = () => { open.result.close(); resolve(new TextDecoder().decode(get.result.contents)); };
        get.onerror = () => reject(String(get.error));
      };
    }));
    check(stored === saved, 'the saved game is written back unchanged after them');
  }

  // ---- Installable, and offline from the service worker with the saved game ----------------
  const cdp = await page.createCDPSession();
  await waitFor(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null, undefined, 30000)
    .catch(() => {});
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `Chromium finds the page installable${installabilityErrors.length ? ': ' + JSON.stringify(installabilityErrors) : ''}`);
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  check(controlled, 'the service worker controls the page after one visit');
  await page.setOfflineMode(true);
  const offlineLoad = await page.reload({ waitUntil: 'load' }).then(() => true, (e) => { say(`page: offline reload: ${e}`); return false; });
  const offlineTitle = offlineLoad && await waitFor(page, () => window.kelpoStats && window.kelpoStats.ticks >= 70, undefined, 60000)
    .then(() => true, () => false);
  check(offlineTitle, 'offline, a reload brings the title up from the service worker');
  if (offlineTitle) {
    const kept = await page.evaluate(() => Module.FS.readFile('/persist/kelpo/SaveData.txt', { encoding: 'utf8' }));
    check(kept === saved, 'offline, the saved game is still there');
    const offer = await page.evaluate(() => {
      const b = document.getElementById('prompt-resume');
      return b.hidden ? null : b.textContent;
    });
    check(offer !== null && offer.includes('1'), `the prompt offers to continue the saved game (${JSON.stringify(offer)})`);
    if (offer !== null) {
      const logFrom = await page.evaluate(() => window.kelpoKeyLog.length);
      const scenes = [];
      const watch = setInterval(() => page.evaluate(() => window.kelpoScene).then((n) => { if (scenes[scenes.length - 1] !== n) scenes.push(n); }, () => {}), 20);
      await page.click('#prompt-resume');
      const loaded = await waitFor(page, () => window.kelpoResumed !== undefined, undefined, 30000)
        .then(() => page.evaluate(() => window.kelpoResumed === 'done' && window.kelpoScene === 3), () => false);
      clearInterval(watch);
      const keys = await page.evaluate((n) => window.kelpoKeyLog.slice(n).filter((k) => k[0] === 1).map((k) => k[1]), logFrom);
      say(`page: Continue sent the keys ${keys.join(' ')} through the scenes ${scenes.join(' ')}`);
      check(loaded && JSON.stringify(keys) === '[13,13,13,27,40,13]',
            'Continue loads the saved game in one step: new game, story, card, shop, Esc, LOAD DATA, the saved day\'s card');
    }
  }
  // At the title, once the sound is on, Continue is offered under the picture too.
  if (offlineTitle) {
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, () => window.kelpoStats && window.kelpoStats.ticks >= 70, undefined, 60000);
    await page.keyboard.press('Shift');
    const under = await waitFor(page, () => !document.getElementById('resume').hidden, undefined, 5000).then(() => true, () => false);
    const placed = await page.evaluate(() => {
      const b = document.getElementById('resume').getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
      return b.top >= c.bottom && b.bottom <= innerHeight;
    });
    check(under && placed, 'at the title Continue is offered under the picture');
    if (under) {
      await page.evaluate(() => { delete window.kelpoResumed; });
      await page.click('#resume');
      const done = await waitFor(page, () => window.kelpoResumed !== undefined, undefined, 30000)
        .then(() => page.evaluate(() => window.kelpoResumed === 'done' && window.kelpoScene === 3), () => false);
      check(done, "Continue under the picture loads the saved day's card");
    }
  }
  await page.setOfflineMode(false);

  // A new build: its worker's cache replaces the old one, and the saved game stays. The build is
  // played by giving the served worker another build name for a moment (KELPO_WEB_DIR: the
  // folder the server serves).
  const workerFile = path.join(process.env.KELPO_WEB_DIR || '', 'sw.js');
  if (process.env.KELPO_WEB_DIR && fs.existsSync(workerFile)) {
    const worker = fs.readFileSync(workerFile, 'utf8');
    const build = await page.evaluate(() => window.kelpoBuild.id);
    const cachesBefore = await page.evaluate(() => caches.keys());
    check(JSON.stringify(cachesBefore) === JSON.stringify([`kelpo-${build}`]), `the offline copy is one cache named for the build (${cachesBefore.join(', ')})`);
    try {
      fs.writeFileSync(workerFile, worker.replace(`const BUILD = '${build}';`, `const BUILD = '${build}-next';`));
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      const replaced = await waitFor(page, async (id) => JSON.stringify(await caches.keys()) === JSON.stringify([`kelpo-${id}-next`]), build, 30000)
        .then(() => true, () => false);
      check(replaced, "a new build's worker replaces the old build's cache with its own");
    } finally {
      fs.writeFileSync(workerFile, worker);
    }
    const storedSave = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persist');
      open.onerror = () => reject(String(open.error));
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/persist/kelpo/SaveData.txt');
        get.onsuccess = () => { open.result.close(); resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); };
        get.onerror = () => reject(String(get.error));
      };
    }));
    check(storedSave === saved, 'the saved game in the browser\'s storage is untouched by the new build');
  }
  say(`page: whole test ${Date.now() - loadStarted} ms`);

  // ---- The first visit: its bytes, its loading, a key while loading ------------------------
  {
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    fresh.on('pageerror', (e) => consoleErrors.push(String(e)));
    fresh.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    const session = await fresh.createCDPSession();
    // 20 Mbit/s: the loading lasts long enough to press a key during it.
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
    await fresh.goto(`${address}?lang=en`, { waitUntil: 'domcontentloaded' });
    const during = await waitFor(fresh, () => document.getElementById('progress').value > 0.05 && !window.kelpoLoaded, undefined, 30000)
      .then(() => fresh.evaluate(() => ({ text: document.getElementById('prompt-text').textContent, lang: document.documentElement.lang })),
            () => null);
    say(`page: while loading the prompt says ${JSON.stringify(during && during.text)}`);
    check(during !== null && /Loading the game: [0-9.]+ of [0-9.]+ MB/.test(during.text) && during.lang === 'en',
          'while loading, the prompt shows the bytes loaded of the total, in English for ?lang=en');
    await fresh.keyboard.press('Shift');
    await waitFor(fresh, () => window.kelpoStats && window.kelpoStats.firstFrameMs >= 0, undefined, 60000);
    const started = await waitFor(fresh, () => document.getElementById('prompt').hidden && window.kelpoStats.soundStartedMs >= 0, undefined, 10000)
      .then(() => true, () => false);
    check(started, 'a key pressed while loading starts the sound once the game is ready');
    const sent = await fresh.evaluate(() => {
      const first = window.kelpoStats.firstFrameMs;
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      return entries.filter((e) => e.responseEnd <= first).map((e) => ({ name: e.name.replace(location.origin, ''), bytes: e.transferSize }));
    });
    const total = sent.reduce((a, e) => a + e.bytes, 0);
    say(`page: bytes sent before the first frame by a plain server: ${total} (${sent.map((e) => `${e.name} ${e.bytes}`).join(', ')})`);
    check(total > 0 && total <= 2.5e6, `the first visit sends 2.5 MB or less before the first frame (${(total / 1e6).toFixed(2)} MB)`);
    await context.close();
  }

  // ---- Touch play on a phone, against the keyboard and the simulator -----------------------
  const dayEvents = fs.readFileSync(dayEventsFile, 'utf8').split('\n').filter((l) => /^\s*\d+ key-(down|up) \d+/.test(l))
    .map((l) => { const [t, kind, vk] = l.trim().split(/\s+/); return { tick: +t, down: kind === 'key-down', vk: +vk }; });
  const dayTicks = +/--ticks (\d+)/.exec(fs.readFileSync(dayEventsFile, 'utf8'))[1];
  const keyNames = { 13: 'Enter', 27: 'Escape', 32: 'Space', 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown' };

  // Plays the events on the test clock: the ticks up to each event, then the event, through
  // `press(vk, down)`; then the ticks to the end. Returns the page's key log.
  async function playDay(target, press) {
    let tick = 0;
    for (const e of dayEvents) {
      if (e.tick > tick) { await target.evaluate((n) => window.kelpoStep(n), e.tick - tick); tick = e.tick; }
      await press(e.vk, e.down);
    }
    await target.evaluate((n) => window.kelpoStep(n), dayTicks - tick);
    return target.evaluate(() => window.kelpoKeyLog.slice());
  }
  // `prepare`: a script run in the page before its own (evaluateOnNewDocument); `query`: more of
  // the page's address.
  async function openTestClock(context, device, prepare, query = '') {
    const target = await context.newPage();
    target.on('pageerror', (e) => consoleErrors.push(String(e)));
    target.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    if (device) await target.emulate(device);
    else await target.setViewport({ width: 1100, height: 640 });
    if (prepare) await target.evaluateOnNewDocument(prepare);
    await target.goto(`${address}?lang=ja&clock=test&offline=off${query}`, { waitUntil: 'load' });
    await waitFor(target, () => window.kelpoLoaded === true, undefined, 60000);
    return target;
  }

  let keyboardLog = null;
  {
    const context = await browser.createBrowserContext();
    const target = await openTestClock(context, null);
    await target.keyboard.press('Shift');
    keyboardLog = await playDay(target, (vk, down) => (down ? target.keyboard.down(keyNames[vk]) : target.keyboard.up(keyNames[vk])));
    check(differingPixels(await canvasRgb(target), dayFile, 'day-keyboard') === 0,
          "day 1 played with the keyboard on the test clock ends on the simulator's tally");
    // At 125 % desktop scaling every game pixel is a whole number of device pixels.
    await target.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1.25 });
    await new Promise((r) => setTimeout(r, 200));
    const scaled = await target.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width * devicePixelRatio / 512);
    check(Math.abs(scaled - 3) < 0.01,  // (layout rounds lengths to 1/64 of a CSS pixel)
          `at a device pixel ratio of 1.25 each game pixel is ${scaled.toFixed(3)} device pixels wide`);
    await context.close();
  }

  // ---- A game controller, against the keyboard --------------------------------------------
  // The browser's pads stood in for by the test's own (navigator.getGamepads answers with them;
  // plugging and unplugging dispatch the events a browser does). On the test clock, a pad plugged
  // in at the title plays the menu (its D-pad and stick, then A to choose a new game), the story
  // and the card, a throw (A held as Space is held), the pause menu (B, then Start), and is
  // unplugged while it holds Right and plugged in again; the same presses on the keyboard, at the
  // same ticks, in a page of their own. The game must hear the same key calls from both and show
  // the same picture at the end.
  {
    const fakePads = () => {
      const pads = [null, null, null, null];
      const makePad = (index) => ({
        id: 'Kelpo test pad (STANDARD GAMEPAD)', index, connected: true, mapping: 'standard', timestamp: 0,
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })), axes: [0, 0, 0, 0],
      });
      const announce = (type, pad) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
      Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => pads.slice() });
      window.kelpoTestPads = {
        plug(index) { pads[index] = makePad(index); announce('gamepadconnected', pads[index]); },
        unplug(index) { const pad = pads[index]; pad.connected = false; pads[index] = null; announce('gamepaddisconnected', pad); },
        button(index, i, down) { const b = pads[index].buttons[i]; b.pressed = b.touched = down; b.value = down ? 1 : 0; pads[index].timestamp++; },
        axis(index, i, value) { pads[index].axes[i] = value; pads[index].timestamp++; },
      };
    };
    // Each step: the tick it comes after, what the pad does, what the keyboard does instead.
    const A = 0, B = 1, START = 9, UP = 12, DOWN = 13, RIGHT = 15;
    const steps = [
      { tick: 70, pad: ['plug', 0] },
      { tick: 70, pad: ['button', 0, A, true], key: ['Shift', true] },  // only starts the sound
      { tick: 70, pad: ['button', 0, A, false], key: ['Shift', false] },
      { tick: 72, pad: ['button', 0, DOWN, true], key: ['ArrowDown', true] },
      { tick: 72, pad: ['button', 0, DOWN, false], key: ['ArrowDown', false] },
      { tick: 74, pad: ['axis', 0, 1, 0.3] },                            // inside the dead zone
      { tick: 74, pad: ['axis', 0, 1, 0.6], key: ['ArrowDown', true] },
      { tick: 74, pad: ['axis', 0, 1, 0.4] },                            // not yet back
      { tick: 74, pad: ['axis', 0, 1, 0.1], key: ['ArrowDown', false] },
      { tick: 76, pad: ['axis', 0, 1, -1], key: ['ArrowUp', true] },
      { tick: 76, pad: ['axis', 0, 1, 0], key: ['ArrowUp', false] },
      { tick: 78, pad: ['axis', 0, 0, -1], key: ['ArrowLeft', true] },
      { tick: 78, pad: ['axis', 0, 0, 1], key: [['ArrowLeft', false], ['ArrowRight', true]] },  // flicked across
      { tick: 78, pad: ['axis', 0, 0, 0], key: ['ArrowRight', false] },
      { tick: 80, pad: ['button', 0, UP, true], key: ['ArrowUp', true] },
      { tick: 80, pad: ['button', 0, UP, false], key: ['ArrowUp', false] },
      { tick: 82, pad: ['button', 0, A, true], key: ['Space', true], scene: 2 },  // NEW GAME: the story
      { tick: 82, pad: ['button', 0, A, false], key: ['Space', false] },
      { tick: 92, pad: ['button', 0, A, true], key: ['Space', true], scene: 3 },
      { tick: 92, pad: ['button', 0, A, false], key: ['Space', false] },
      { tick: 102, pad: ['button', 0, A, true], key: ['Space', true] },
      { tick: 102, pad: ['button', 0, A, false], key: ['Space', false] },
      { tick: 140, pad: ['button', 0, A, true], key: ['Space', true], scene: 0 },  // the throw, charged
      { tick: 150, pad: ['button', 0, A, false], key: ['Space', false] },
      { tick: 160, pad: ['button', 0, B, true], key: ['Escape', true], scene: 11 },
      { tick: 160, pad: ['button', 0, B, false], key: ['Escape', false] },
      { tick: 165, pad: ['button', 0, START, true], key: ['Escape', true], scene: 0 },
      { tick: 165, pad: ['button', 0, START, false], key: ['Escape', false] },
      { tick: 170, pad: ['button', 0, RIGHT, true], key: ['ArrowRight', true] },
      { tick: 175, pad: ['unplug', 0], key: ['ArrowRight', false] },      // lets go of what it held
      { tick: 180, pad: ['plug', 0] },
      { tick: 185, pad: ['button', 0, A, true], key: ['Space', true] },
      { tick: 190, pad: ['button', 0, A, false], key: ['Space', false] },
    ];
    const endTick = 200;
    const frames = (target) => target.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const run = async (target, byPad) => {
      let tick = 0;
      const wrong = [];
      for (const step of steps) {
        if (step.tick > tick) { await target.evaluate((n) => window.kelpoStep(n), step.tick - tick); tick = step.tick; }
        if (byPad) {
          await target.evaluate((a) => window.kelpoTestPads[a[0]](...a.slice(1)), step.pad);
          await frames(target);
        } else if (step.key) {
          for (const [name, down] of Array.isArray(step.key[0]) ? step.key : [step.key]) {
            await (down ? target.keyboard.down(name) : target.keyboard.up(name));
          }
        }
        if (step.scene !== undefined && await scene(target) !== step.scene) wrong.push(`tick ${tick}: scene ${await scene(target)}, not ${step.scene}`);
        if (byPad && step === steps[1]) {
          const after = await target.evaluate(() => ({ prompt: !document.getElementById('prompt').hidden, log: window.kelpoKeyLog.length,
                                                       touch: window.kelpoLayout.padsShown }));
          check(!after.prompt && after.log === 0 && !after.touch,
                "a pad's first button only takes the sound's prompt away, and hides the touch controls as a key does");
        }
      }
      await target.evaluate((n) => window.kelpoStep(n), endTick - tick);
      return { log: await target.evaluate(() => window.kelpoKeyLog.slice()), wrong, picture: await canvasRgb(target) };
    };
    const show = (log) => log.map((k) => `${k[0] ? 'down' : 'up'} ${k[1]}`).join(', ');
    const context = await browser.createBrowserContext();
    const padPage = await openTestClock(context, null, fakePads, '&touch=on');
    const padRun = await run(padPage, true);
    const keyPage = await openTestClock(context, null, null);
    await keyPage.bringToFront();
    const keyRun = await run(keyPage, false);
    say(`page: the pad's key calls: ${show(padRun.log)}`);
    check(padRun.wrong.length === 0, `the pad plays the title menu, the story, the card and the pause menu${padRun.wrong.length ? ' (' + padRun.wrong.join('; ') + ')' : ''}`);
    check(show(padRun.log) === show(keyRun.log) && JSON.stringify(padRun.log) === JSON.stringify(keyRun.log),
          `the game hears the same ${padRun.log.length} key calls from the pad as from the keyboard` +
          (show(padRun.log) === show(keyRun.log) ? '' : ` (keyboard: ${show(keyRun.log)})`));
    check(padRun.log.some((k, i) => k[0] === 1 && k[1] === 32 && padRun.log.slice(i + 1).some((l) => l[0] === 0 && l[1] === 32)) &&
          padRun.picture.equals(keyRun.picture),
          'a throw charged with A held, and the pad unplugged while holding Right, leave the picture the keyboard leaves');
    await context.close();
  }

  // The media book's table (tests/fixtures/media-book.txt, which the native test sends the
  // simulator and the desktop): the page's player gives every row the same answer. Sent to a
  // player of the test's own in a page whose game sits at the title with no sound started.
  {
    const table = fs.readFileSync(path.join(process.env.KELPO_FIXTURES_DIR, 'media-book.txt'), 'utf8');
    const rows = table.split('\n').filter((l) => l !== '' && !l.startsWith('#')).map((l) => {
      const [code, where, ...rest] = l.split('\t');
      return { code: Number(code), where, command: rest.join('\t') };
    }).filter((r) => r.where === 'all');
    const context = await browser.createBrowserContext();
    const target = await openTestClock(context, null);
    const answers = await target.evaluate((commands) => {
      const dir = '/tmp/media-book';
      const wave = (frames) => {
        const b = new Uint8Array(44 + 2 * frames), v = new DataView(b.buffer);
        const text = (at, t) => { for (let i = 0; i < t.length; ++i) b[at + i] = t.charCodeAt(i); };
        text(0, 'RIFF'); v.setUint32(4, 36 + 2 * frames, true); text(8, 'WAVEfmt ');
        v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true);
        v.setUint32(24, 22050, true); v.setUint32(28, 44100, true); v.setUint16(32, 2, true); v.setUint16(34, 16, true);
        text(36, 'data'); v.setUint32(40, 2 * frames, true);
        return b;
      };
      FS.mkdirTree(dir + '/my alias dir');
      FS.mkdir(dir + '/Folder.wav');
      FS.writeFile(dir + '/Pon.wav', wave(100));
      FS.writeFile(dir + '/my alias dir/Pon.wav', wave(100));
      FS.writeFile(dir + '/Kelpo1.mid', new Uint8Array([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
                                                         0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 4, 0, 0xff, 0x2f, 0]));
      FS.writeFile(dir + '/Text.wav', 'not a sound at all');
      FS.writeFile(dir + '/Empty.wav', '');
      return commands.map((c, i) => Module.ccall('kelpo_web_media_test', 'number', ['string', 'number'],
                                                 [c.split('$D').join(dir), i === 0 ? 1 : 0]));
    }, rows.map((r) => r.command));
    const wrong = rows.map((r, i) => (answers[i] === r.code ? null : `'${r.command}': ${answers[i]} not ${r.code}`))
                      .filter((w) => w !== null);
    check(rows.length >= 30 && wrong.length === 0,
          `the page's media player answers the media book's ${rows.length} command forms as the desktop and the simulator do` +
          (wrong.length ? ` (${wrong.join('; ')})` : ''));
    await context.close();
  }

  // The licences: the page links its licences folder, which holds Kelpo's own (the repository's
  // LICENSE), the copyright file of everything the page carries, and the full faces its cut
  // faces come from, as the IPA Font License asks.
  {
    const get = async (file) => { const r = await fetch(new URL(file, address)); return r.ok ? Buffer.from(await r.arrayBuffer()) : null; };
    const own = await get('licenses/kelpo.txt');
    const index = (await get('licenses/index.html'))?.toString() ?? '';
    const linked = [...index.matchAll(/href="([^"]+)"/g)].map((m) => new URL(m[1], new URL('licenses/', address)).href);
    const missing = [];
    for (const link of linked) if (!(await get(link))) missing.push(link);
    const licence = fs.readFileSync(path.join(process.env.KELPO_FIXTURES_DIR, '..', '..', 'LICENSE'));
    check(own !== null && own.equals(licence) && index.includes('MIT licence') && linked.length >= 10 && missing.length === 0,
          `the page's licences folder holds Kelpo's MIT licence and every file it links (${linked.length})` +
          (missing.length ? `; missing: ${missing.join(', ')}` : ''));
  }

  const phones = [['upright', KnownDevices['iPhone 13']], ['sideways', KnownDevices['iPhone 13 landscape']]];
  for (const [held, device] of phones) {
    const context = await browser.createBrowserContext();
    const target = await openTestClock(context, device);
    const session = await target.createCDPSession();
    const layout = () => target.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
      const buttons = {};
      for (const b of document.querySelectorAll('.pad button')) buttons[b.dataset.vk] = box(b);
      return { canvas: box(document.getElementById('canvas')), buttons, width: innerWidth, height: innerHeight,
               padsShown: !document.getElementById('pad-left').hidden };
    });
    const onScreen = (l) => l.canvas.left >= 0 && l.canvas.top >= 0 && l.canvas.right <= l.width + 0.01 && l.canvas.bottom <= l.height + 0.01;
    const apart = (l) => Object.values(l.buttons).every((b) => b.right <= l.canvas.left || b.left >= l.canvas.right ||
                                                                b.bottom <= l.canvas.top || b.top >= l.canvas.bottom);
    const before = await layout();
    say(`page: phone ${held}: ${before.width} x ${before.height}, picture ${(before.canvas.right - before.canvas.left).toFixed(1)} px wide`);
    check(before.padsShown && onScreen(before) && apart(before),
          `phone ${held}: the whole picture is on the screen and the touch controls lie beside or under it`);

    // Touches through the browser's own touch input; each finger an id of its own.
    const fingers = new Map();
    const centre = (b) => ({ x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 });
    // Each event names the finger it changes, as puppeteer's own touch handles send them.
    async function touch(id, point) {
      if (point) {
        fingers.set(id, { x: point.x, y: point.y, id });
        await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [fingers.get(id)] });
      } else {
        const finger = fingers.get(id);
        fingers.delete(id);
        await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
      }
    }
    const prompt = await target.evaluate(() => { const r = document.querySelector('#prompt .box').getBoundingClientRect(); return { x: r.left + 10, y: r.top + 10 }; });
    await touch(99, prompt);
    await touch(99, null);
    await waitFor(target, () => document.getElementById('prompt').hidden, undefined, 5000).catch(() => {});
    const touchLog = await playDay(target, (vk, down) => touch(vk, down ? centre(before.buttons[vk]) : null));
    check(differingPixels(await canvasRgb(target), dayFile, `day-${held}`) === 0,
          `phone ${held}: day 1 played with touches alone ends on the simulator's tally (12 bowls served)`);
    const differ = touchLog.findIndex((k, i) => JSON.stringify(k) !== JSON.stringify(keyboardLog[i]));
    check(differ < 0 && touchLog.length === keyboardLog.length,
          `phone ${held}: the game hears the same ${touchLog.length} key calls as from the keyboard` +
          (differ >= 0 ? ` (the first differing call, number ${differ}: ${JSON.stringify(touchLog[differ])} against ${JSON.stringify(keyboardLog[differ])})` : ''));

    // Two fingers: Space held while Left is pressed and let go.
    const from = touchLog.length;
    await touch(32, centre(before.buttons[32]));
    await touch(37, centre(before.buttons[37]));
    await touch(37, null);
    await touch(32, null);
    const both = await target.evaluate((n) => window.kelpoKeyLog.slice(n).map((k) => `${k[0] ? 'down' : 'up'} ${k[1]}`).join(', '), from);
    check(both === 'down 32, down 37, up 37, up 32', `phone ${held}: two fingers hold two buttons at once (${both})`);

    // A fast swipe across the picture: no scrolling, zooming or leaving the page.
    const where = () => target.evaluate(() => ({ href: location.href, history: history.length, x: scrollX, y: scrollY,
                                                 zoom: visualViewport ? visualViewport.scale : 1 }));
    const was = await where();
    const c = before.canvas, y = (c.top + c.bottom) / 2;
    await touch(7, { x: c.left + 5, y });
    for (let k = 1; k <= 6; ++k) {
      fingers.set(7, { x: c.left + 5 + k * (c.right - c.left - 10) / 6, y, id: 7 });
      await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [fingers.get(7)] });
    }
    await touch(7, null);
    await new Promise((r) => setTimeout(r, 300));
    const now = await where();
    check(JSON.stringify(now) === JSON.stringify(was), `phone ${held}: a swipe on the picture leaves the page where it is`);
    const menu = await target.evaluate(() => !document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
    check(menu, `phone ${held}: a long press opens no menu`);

    // A key hides the controls and gives the picture the room; the next touch brings them back.
    await target.keyboard.press('Shift');
    await new Promise((r) => setTimeout(r, 100));
    const keyed = await layout();
    await touch(8, { x: 2, y: 2 });
    await touch(8, null);
    await new Promise((r) => setTimeout(r, 100));
    const touchedAgain = await layout();
    check(!keyed.padsShown && keyed.canvas.right - keyed.canvas.left >= before.canvas.right - before.canvas.left &&
          touchedAgain.padsShown && JSON.stringify(touchedAgain.canvas) === JSON.stringify(before.canvas),
          `phone ${held}: a key hides the touch controls and the next touch brings them back`);

    // Turned the other way, the picture fits again at once.
    const other = held === 'upright' ? phones[1][1] : phones[0][1];
    await target.setViewport(other.viewport);
    await new Promise((r) => setTimeout(r, 200));
    const turned = await layout();
    check(turned.width !== before.width && onScreen(turned) && apart(turned),
          `phone ${held}, turned: the picture and the controls fit the turned screen`);
    await context.close();
  }
} finally {
  await browser.close();
}
check(consoleErrors.length === 0, `no error in the browser's console${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
fs.writeFileSync(path.join(outDir, 'figures.txt'), lines.join('\n') + '\n');
const passed = lines.filter((l) => l.startsWith('ok  ')).length;
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
