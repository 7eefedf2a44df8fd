// The page's processor time at the idle title in headless chromium, beside the desktop's: each
// page is loaded in a fresh browser context, its sound started with a key once the title menu
// is up (tick 61), and then measured for 30 s, the window scripts/bench takes for the desktop
// (the attract animation begins 22 s after the menu). Measured: the utime + stime that every
// process of the browser (its renderers, its GPU process, its utility processes such as the
// audio service, and the browser process itself) used meanwhile, read from /proc, by process
// type and by thread (the browser's gamepad polling, the renderer's media decoding, the audio
// service's output); the page's main thread's task and script time from the DevTools protocol
// (Performance.getMetrics); the canvas rectangles the page put on the screen (kelpoStats.uploads,
// on builds that count them). A blank page is measured the same way, for the browser's own cost.
// With --desktop, that kelpo is run the same 30 s from its menu under xvfb-run at scale 3 with
// SDL_AUDIODRIVER=dummy, as scripts/bench runs it. The pages are measured in turn in one run.
//
//   scripts/web --serve &        # or any server of build/web/
//   cd build/web-test && node ../../bench/web_idle.mjs [--seconds S] [--desktop KELPO DATA] [NAME=]ADDRESS...
//
// e.g. `node ../../bench/web_idle.mjs --desktop ../release/kelpo ../web-gen/data before=http://127.0.0.1:8019/ after=http://127.0.0.1:8018/`
// puppeteer-core comes from build/web-test/node_modules (tests/web/run installs it there).
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');

let seconds = 30;
let desktop = null;
const pages = [];
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--desktop') { desktop = { kelpo: args[i + 1], data: args[i + 2] }; i += 2; }
  else {
    const m = /^([^=]+)=(.*)$/.exec(args[i]);
    pages.push(m ? { name: m[1], address: m[2] } : { name: args[i], address: args[i] });
  }
}
if (pages.length === 0) pages.push({ name: 'page', address: 'http://127.0.0.1:8018/' });

const hz = 100;  // the kernel's clock ticks in /proc/PID/stat (getconf CLK_TCK on Linux)
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// utime + stime of a process, in clock ticks, and its parent; null when it is gone.
function stat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) };
  } catch (e) {
    return null;
  }
}
function processType(pid) {
  try {
    const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    return m ? m[1] : 'browser';
  } catch (e) {
    return 'gone';
  }
}
// The clock ticks of each thread of a process, by the thread's name (threads of one name summed).
function threads(pid) {
  const out = {};
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        const text = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = text.slice(text.indexOf('(') + 1, text.lastIndexOf(')'));
        const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
        out[name] = (out[name] || 0) + Number(fields[11]) + Number(fields[12]);
      } catch (e) { /* ended */ }
    }
  } catch (e) { /* ended */ }
  return out;
}
// Every process under `root` (itself included): pid -> { type, ticks, threads }.
function processTree(root) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const s = stat(name);
    if (s) parents.set(Number(name), s);
  }
  const tree = new Map();
  const within = (pid) => { for (let p = pid, n = 0; p > 1 && n < 64; p = parents.get(p)?.ppid ?? 0, ++n) if (p === root) return true; return false; };
  for (const [pid, s] of parents) if (within(pid)) tree.set(pid, { type: processType(pid), ticks: s.ticks, threads: threads(pid) });
  return tree;
}
// The clock ticks each type of process used between two trees. Only processes in both count: one
// that started meanwhile is the browser's spare renderer, made ahead for the next page, whose
// start-up is no page's.
function used(before, after) {
  const byType = {};
  for (const [pid, p] of after) {
    const was = before.get(pid);
    if (was) byType[p.type] = (byType[p.type] || 0) + p.ticks - was.ticks;
  }
  return byType;
}
// The same for every process's threads, by the process's type and the thread's name
// ("renderer Media", "browser Gamepad polling", "utility AudioWorkerThread").
function threadsUsed(before, after) {
  const byName = {};
  for (const [pid, p] of after) {
    const was = before.get(pid);
    if (!was) continue;
    for (const [name, ticks] of Object.entries(p.threads)) {
      const key = `${p.type} ${name}`;
      byName[key] = (byName[key] || 0) + ticks - (was.threads[name] || 0);
    }
  }
  return byName;
}
const percent = (ticks, ms) => 100 * ticks / hz / (ms / 1000);

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});
const browserPid = browser.process().pid;

async function measurePage(address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 640 });
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  let ticksAtStart = 0;
  if (address !== 'about:blank') {
    await page.goto(`${address}?lang=ja&offline=off`, { waitUntil: 'load', timeout: 300000 });
    await page.waitForFunction(() => window.kelpoStats && window.kelpoStats.ticks >= 61, { timeout: 300000, polling: 50 });
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => document.getElementById('prompt').hidden, { timeout: 10000, polling: 50 });
    ticksAtStart = await page.evaluate(() => window.kelpoStats.ticks);
  } else {
    await page.goto(address);
    await sleep(3000);  // the renderer's own start-up, over before the game's page is measured too
  }
  const metrics = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const uploads = () => page.evaluate(() => (window.kelpoStats ? window.kelpoStats.uploads ?? -1 : -1));
  const m0 = await metrics(), u0 = await uploads(), p0 = processTree(browserPid), t0 = performance.now();
  await sleep(seconds * 1000);
  const m1 = await metrics(), u1 = await uploads(), p1 = processTree(browserPid), t1 = performance.now();
  const ticks = address === 'about:blank' ? 0 : (await page.evaluate(() => window.kelpoStats.ticks)) - ticksAtStart;
  await context.close();
  const ms = t1 - t0;
  const byType = used(p0, p1);
  const total = Object.values(byType).reduce((a, b) => a + b, 0);
  return {
    total: percent(total, ms),
    byType: Object.fromEntries(Object.entries(byType).map(([k, v]) => [k, percent(v, ms)])),
    threads: Object.fromEntries(Object.entries(threadsUsed(p0, p1)).map(([k, v]) => [k, percent(v, ms)])),
    task: 100 * (m1.TaskDuration - m0.TaskDuration) / (ms / 1000),
    script: 100 * (m1.ScriptDuration - m0.ScriptDuration) / (ms / 1000),
    uploads: u0 < 0 ? '?' : u1 - u0,
    ticks,
  };
}

// The desktop: kelpo under its own X server, from its menu (3.5 s after the start, as
// scripts/bench waits) for the same time.
async function measureDesktop({ kelpo, data }) {
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', kelpo, '--data', data, '--scale', '3'],
                      { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore', detached: true });
  let pid = null;
  for (let i = 0; i < 100 && pid === null; ++i) {
    await sleep(100);
    for (const [p, info] of processTree(child.pid)) {
      try { if (path.basename(fs.readlinkSync(`/proc/${p}/exe`)) === 'kelpo') pid = p; } catch (e) { /* gone */ }
      void info;
    }
  }
  if (pid === null) throw new Error('kelpo did not start');
  await sleep(3500);
  const c0 = stat(pid).ticks, t0 = performance.now();
  await sleep(seconds * 1000);
  const c1 = stat(pid).ticks, t1 = performance.now();
  process.kill(pid, 'SIGTERM');
  await new Promise((resolve) => child.on('exit', resolve));
  return percent(c1 - c0, t1 - t0);
}

const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const lines = [];
try {
  await measurePage('about:blank');  // the browser's own start settles first
  const blank = await measurePage('about:blank');
  const blankTypes = Object.entries(blank.byType).filter(([, v]) => v >= 0.05).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ');
  lines.push(`blank page: ${blank.total.toFixed(1)} % of a core over ${seconds} s (${blankTypes})`);
  const blankThreads = Object.entries(blank.threads).filter(([, v]) => v >= 0.05).sort((a, b) => b[1] - a[1]);
  lines.push(`blank page: the threads: ${blankThreads.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ')}`);
  for (const p of pages) {
    const r = await measurePage(p.address);
    const types = Object.entries(r.byType).filter(([, v]) => v >= 0.05).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ');
    lines.push(`${p.name}: ${r.total.toFixed(1)} % of a core over ${seconds} s at the idle title (${types}); ` +
               `main thread: tasks ${r.task.toFixed(1)} %, script ${r.script.toFixed(1)} %; ` +
               `canvas rectangles drawn ${r.uploads}, ticks ${r.ticks}; load ${load()}`);
    const busy = Object.entries(r.threads).filter(([, v]) => v >= 0.05).sort((a, b) => b[1] - a[1]);
    lines.push(`${p.name}: the threads: ${busy.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ')}`);
  }
} finally {
  await browser.close();
}
if (desktop) lines.push(`desktop: ${(await measureDesktop(desktop)).toFixed(1)} % of a core over ${seconds} s at the idle title (kelpo alone); load ${load()}`);
for (const line of lines) console.log(line);
