// The browser build's figures (scripts/web --bench): page to first frame,
// the cost of a frame with the market raised (the hero list; the store with
// an alert up), the sizes of the wasm and the assets, and the cost of a save copy on
// the main thread per commit. Prints one line a figure and a JSON summary.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const serve = require('./serve');
const browser = require('./browser');
const { Life } = require('./script');

const root = path.resolve(__dirname, '../..');
const site = path.join(path.resolve(root, process.env.TB_WEB_BUILD || 'build-web'), 'site');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tapbattle-web-bench-'));
const quantile = (values, q) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(q * v.length))] : NaN;
};

async function firstFrame(url, runs = 5) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const b = await browser.launch(path.join(scratch, `first-${i}`));
    try {
      const { page } = await browser.open(b, url);
      await page.waitForFunction(() => window.tb.firstFrameMs() > 0, { timeout: 30000, polling: 5 });
      times.push(await page.evaluate(() => window.tb.firstFrameMs()));
    } finally {
      await browser.kill(b);
    }
  }
  return times;
}

// In the page: frames of the game, each drawn and rasterised (a pixel read
// makes the canvas finish its drawing), timed one by one.
function frames(count) {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d');
  const times = [];
  for (let i = 0; i < count; i++) {
    const t = performance.now();
    window.tb.command({ command: 'advance', args: ['0.0166667'], rest: '0.0166667' });
    window.tb.draw();
    ctx.getImageData(0, 0, 1, 1);
    times.push(performance.now() - t);
  }
  return times;
}

// Three screens: the hero list raised over the battle (rows of every hero);
// the same with a refused purchase's alert over it, the target's case; and
// the store's coin offer asking for confirmation (an alert over the market).
const heroList = ['setting GoalTutorialIndex 2', 'restart', 'advance 2', 'grant 1 1e9', 'advance 0.5', 'tap-text HEROES',
  'advance 1'];
const screens = {
  heroes: heroList,
  heroesAlert: [...heroList, 'refuse 1 1e30', 'advance 0.5'],
  alert: ['setting GoalTutorialIndex 2', 'restart', 'advance 2', 'grant 2 500', 'advance 0.5', 'tap-text STORE',
    'advance 1', 'tap-node btnBuyCoin2', 'advance 0.5'],
};

async function frameCost(url, name) {
  const life = new Life({ url, profile: path.join(scratch, `frames-${name}`), clock: 1767225600 });
  await life.start();
  await life.play(screens[name]);
  const { output } = await life.command({ command: 'dump', args: [], rest: '' });
  const alert = JSON.stringify(JSON.parse(output[0]).scene).includes('"AlertView"');
  await life.page.evaluate(() => window.tb.draw());
  await life.page.waitForFunction(() => window.tb.loading() === 0, { timeout: 30000 });
  await life.page.evaluate(frames, 60);  // warm-up
  const times = await life.page.evaluate(frames, 300);
  if (process.env.TB_WEB_SHOTS) {
    const png = await life.page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
    fs.writeFileSync(path.join(process.env.TB_WEB_SHOTS, `browser-frame-${name}.png`), Buffer.from(png.split(',')[1], 'base64'));
  }
  await life.stop();
  return { median: quantile(times, 0.5), p95: quantile(times, 0.95), alert_up: alert };
}

// Save copies: each step of a fight commits (coins and position of a beaten opponent).
async function saveCost(url) {
  const life = new Life({ url, profile: path.join(scratch, 'saves'), clock: 1767225600 });
  await life.start();
  await life.play(['setting GoalTutorialIndex 2', 'restart', 'grant 102 1e300']);
  await life.page.evaluate(() => { window.tb.saves.costs.length = 0; });
  const sizes = await life.page.evaluate(async () => {
    for (let i = 0; i < 600; i++) {
      window.tb.command({ command: 'tap', args: ['360', '640'], rest: '360 640' });
      window.tb.command({ command: 'advance', args: ['0.05'], rest: '0.05' });
      if (i % 20 === 0) await new Promise((r) => setTimeout(r, 0));  // let transactions land as play goes on
    }
    await window.tb.settled();
    const FS = window.tb.module.FS;
    const size = (p) => { try { return FS.stat(p).size; } catch (e) { return 0; } };
    return { db: size('/save/database.sqlite'), wal: size('/save/database.sqlite-wal') };
  });
  const costs = await life.page.evaluate(() => window.tb.saveCosts());
  await life.stop();
  return { costs, sizes };
}

async function main() {
  const { server, url } = await serve.start(site);
  const wasm = fs.readFileSync(path.join(site, 'tapbattle.wasm'));
  const data = fs.statSync(path.join(site, 'tapbattle.data')).size;
  const js = fs.statSync(path.join(site, 'tapbattle.js')).size;
  const first = await firstFrame(url);
  const heroes = await frameCost(url, 'heroes');
  const heroesAlert = await frameCost(url, 'heroesAlert');
  const alert = await frameCost(url, 'alert');
  const { costs, sizes } = await saveCost(url);
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  const r = {
    first_frame_ms: { median: quantile(first, 0.5), max: Math.max(...first) },
    frame_ms_hero_list: heroes, frame_ms_hero_list_alert: heroesAlert, frame_ms_store_alert: alert,
    wasm_bytes: wasm.length, wasm_gzip_bytes: zlib.gzipSync(wasm, { level: 9 }).length, js_bytes: js, assets_bytes: data,
    save_copy_ms: { commits: costs.length, median: quantile(costs, 0.5), p95: quantile(costs, 0.95), max: Math.max(...costs) },
    save_files_bytes: sizes,
  };
  console.log(`page to first frame: ${r.first_frame_ms.median.toFixed(0)} ms (median of ${first.length}, max ${r.first_frame_ms.max.toFixed(0)})`);
  console.log(`frame, hero list raised: ${heroes.median.toFixed(2)} ms median, ${heroes.p95.toFixed(2)} ms p95`);
  console.log(`frame, hero list raised and an alert up (${heroesAlert.alert_up ? 'alert shown' : 'NO ALERT'}): ` +
    `${heroesAlert.median.toFixed(2)} ms median, ${heroesAlert.p95.toFixed(2)} ms p95 (target: under 8 ms)`);
  console.log(`frame, store and its alert up (${alert.alert_up ? 'alert shown' : 'NO ALERT'}): ${alert.median.toFixed(2)} ms median, ${alert.p95.toFixed(2)} ms p95`);
  console.log(`wasm: ${(r.wasm_bytes / 1e6).toFixed(2)} MB (${(r.wasm_gzip_bytes / 1e6).toFixed(2)} MB compressed), assets ${(data / 1e6).toFixed(1)} MB`);
  console.log(`save copy per commit: ${r.save_copy_ms.median.toFixed(2)} ms median, ${r.save_copy_ms.p95.toFixed(2)} ms p95 over ${costs.length} commits (database ${sizes.db} B, log ${sizes.wal} B)`);
  console.log(JSON.stringify(r));
  // A measure of the wrong screen would pass for the target's.
  if (!heroesAlert.alert_up || !alert.alert_up) process.exit(1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
