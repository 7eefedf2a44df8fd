// The page's end-to-end test, in Debian's chromium, headless. tests/web/run builds the page,
// serves it on 127.0.0.1, takes kelpo-sim's pictures of the same screens and calls this with:
//
//   node page_test.mjs ADDRESS TITLE.rgb CARD.rgb HOVER.rgb OUT-DIR
//
// TITLE.rgb, CARD.rgb and HOVER.rgb are the simulator's title menu, day 1's card and the title
// menu with the pointer on its second item, 512 x 288 RGB bytes.
// Checks: the title menu on the canvas equals the simulator's pixel for pixel; the first key
// starts the sound and the title's tune is heard in the page's audio graph; Enter plays an
// effect and starts the story, F1 opens the help page in a new tab, Esc then reaches day 1's card, equal to the simulator's; a game
// saved from the pause menu is there after a reload; the pointer over the canvas is mapped to
// the game's pixels; stored entries that are no file of the save folder are skipped and named on
// the console, and the page starts with its data and the save as they were; the console shows no
// error. Prints the
// page's start-up time and memory for the README's table (OUT-DIR/figures.txt).
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [address, titleFile, cardFile, hoverFile, outDir] = process.argv.slice(2);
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

  // The first key only starts the sound; the title's tune is already playing in the game.
  await page.keyboard.press('Shift');
  await waitFor(page, () => document.getElementById('prompt').hidden);
  await waitFor(page, () => window.kelpoAudioPeaks.music > 0.01, undefined, 15000).catch(() => {});
  const musicPeak = await page.evaluate(() => window.kelpoAudioPeaks.music);
  check(musicPeak > 0.01, `the title's tune is heard in the audio graph (peak ${musicPeak.toFixed(3)})`);
  const musicDelay = await page.evaluate(() => window.kelpoStats.firstMusicMs - window.kelpoStats.soundStartedMs);
  say(`page: the title's tune sounds ${musicDelay.toFixed(0)} ms after the first key`);

  // F1 opens the help page in a new tab, and the game goes on in its own.
  const helpTab = browser.waitForTarget((t) => t.url().endsWith('/help/page-ja.html'), { timeout: 10000 }).catch(() => null);
  await page.keyboard.press('F1');
  const help = await helpTab;
  check(help !== null, 'F1 opens the help page in a new tab');
  if (help) { const helpPage = await help.page(); if (helpPage) await helpPage.close(); }
  await page.bringToFront();

  await page.keyboard.press('Enter');
  await waitFor(page, () => window.kelpoScene === 2);
  await waitFor(page, () => window.kelpoAudioPeaks.effects > 0.01, undefined, 10000).catch(() => {});
  const effectPeak = await page.evaluate(() => window.kelpoAudioPeaks.effects);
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
  say(`page: whole test ${Date.now() - loadStarted} ms`);
} finally {
  await browser.close();
}
check(consoleErrors.length === 0, `no error in the browser's console${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
fs.writeFileSync(path.join(outDir, 'figures.txt'), lines.join('\n') + '\n');
const passed = lines.filter((l) => l.startsWith('ok  ')).length;
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
