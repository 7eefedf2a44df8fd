// The page's start-up in headless chromium: from navigation to the title's first picture on the
// canvas (the first frame after the first tick, as the desktop's start-up benchmark times it),
// each load in a fresh browser context (no cache, no storage), the median of N loads.
//
//   scripts/web --serve &        # or any server of build/web/
//   cd build/web-test && node ../../bench/web_startup.mjs http://127.0.0.1:8018/ [N]
//
// puppeteer-core comes from build/web-test/node_modules (tests/web/run installs it there).
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');
const address = process.argv[2] || 'http://127.0.0.1:8018/';
const runs = Number(process.argv[3] || 10);

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});
const times = [];
let memory = null;
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${address}?lang=ja`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kelpoStats && window.kelpoStats.firstFrameMs >= 0, { timeout: 60000 });
    times.push(await page.evaluate(() => window.kelpoStats.firstFrameMs));
    memory = await page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory.usedJSHeapSize }));
    await context.close();
  }
} finally {
  await browser.close();
}
times.sort((a, b) => a - b);
const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
console.log(`page start-up, navigation to the title's first picture: median ${median.toFixed(1)} ms of ${runs} ` +
            `(${times[0].toFixed(1)} to ${times[times.length - 1].toFixed(1)} ms)`);
console.log(`page memory at the title: wasm heap ${(memory.wasm / 1048576).toFixed(1)} MiB, ` +
            `JavaScript heap ${(memory.js / 1048576).toFixed(1)} MiB`);
