// The page's start-up in headless chromium: from navigation to the title's first picture on the
// canvas (the first frame after the first tick, as the desktop's start-up benchmark times it),
// each load in a fresh browser context (no cache, no storage, no service worker), and the bytes
// the server sent before that frame. Each page is loaded N times at the machine's own speed and
// T times over a network held to 9 Mbit/s with 165 ms of latency; the pages given are loaded in
// turn, so that their figures come from one run side by side.
//
//   scripts/web --serve &        # or any server of build/web/
//   cd build/web-test && node ../../bench/web_startup.mjs [--runs N] [--throttled T] [NAME=]ADDRESS...
//
// e.g. `node ../../bench/web_startup.mjs before=http://127.0.0.1:8019/ after=http://127.0.0.1:8018/`
// puppeteer-core comes from build/web-test/node_modules (tests/web/run installs it there).
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');

let runs = 10, throttledRuns = 3;
const pages = [];
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--throttled') throttledRuns = Number(args[++i]);
  else if (/^\d+$/.test(args[i]) && pages.length === 1) runs = Number(args[i]);  // the older form: ADDRESS N
  else {
    const m = /^([^=]+)=(.*)$/.exec(args[i]);
    pages.push(m ? { name: m[1], address: m[2] } : { name: args[i], address: args[i] });
  }
}
if (pages.length === 0) pages.push({ name: 'page', address: 'http://127.0.0.1:8018/' });

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});

// One load: the first frame's time, the bytes sent before it (every response that had ended by
// then: headers and body as they came over the wire) and the memory at the title.
async function load(address, throttled) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (throttled) {
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 165, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
  }
  await page.goto(`${address}?lang=ja&offline=off`, { waitUntil: 'domcontentloaded', timeout: 300000 });
  await page.waitForFunction(() => window.kelpoStats && window.kelpoStats.firstFrameMs >= 0, { timeout: 300000, polling: 50 });
  const result = await page.evaluate(() => {
    const first = window.kelpoStats.firstFrameMs;
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const before = entries.filter((e) => e.responseEnd <= first);
    return {
      ms: first,
      sent: before.reduce((a, e) => a + e.transferSize, 0),
      body: before.reduce((a, e) => a + e.decodedBodySize, 0),
      wasm: Module.HEAP8.length,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    };
  });
  await context.close();
  return result;
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const results = pages.map(() => ({ fast: [], slow: [], last: null }));
try {
  for (let i = 0; i < Math.max(runs, throttledRuns); ++i) {
    for (const [k, p] of pages.entries()) {
      if (i < runs) { const r = await load(p.address, false); results[k].fast.push(r.ms); results[k].last = r; }
      if (i < throttledRuns) results[k].slow.push((await load(p.address, true)).ms);
    }
  }
} finally {
  await browser.close();
}
for (const [k, p] of pages.entries()) {
  const r = results[k], ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`${p.name}: sent before the first frame ${r.last.sent} bytes (${r.last.body} bytes of files as the page received them)`);
  console.log(`${p.name}: navigation to the title's first picture: median ${ms(median(r.fast))} of ${runs} ` +
              `(${ms(Math.min(...r.fast))} to ${ms(Math.max(...r.fast))})`);
  if (throttledRuns > 0) {
    console.log(`${p.name}: the same at 9 Mbit/s, 165 ms latency: median ${ms(median(r.slow))} of ${throttledRuns} ` +
                `(${ms(Math.min(...r.slow))} to ${ms(Math.max(...r.slow))})`);
  }
  console.log(`${p.name}: memory at the title: wasm heap ${(r.last.wasm / 1048576).toFixed(1)} MiB, ` +
              `JavaScript heap ${(r.last.js / 1048576).toFixed(1)} MiB`);
}
