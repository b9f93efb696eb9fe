// Screenshots of the browser build against the native build's, at 720x1280:
// the battle, the hero list and one panel of every tab, the same script
// played by both (seed 1, the same clock). The two rasterise differently
// only where colour changes fast (antialiased outlines, glyph edges, the
// filtering of scaled images), so a pixel counts as different when a channel
// differs by more than a quarter of its range (64), and may do so only at
// an edge: within two pixels of a place where the native picture itself
// changes by that much between neighbours. Away from edges at most 0.3 % of
// the pixels may differ (a glyph's advance rounds differently, so a line of
// text can sit a pixel over). And since edges could hide a missing line of
// text, the mean colour of each 8x8 block may differ by more than 24 in at
// most 1 % of the blocks.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { Life } = require('./script');

const scenario = [
  'setting GoalTutorialIndex 2', 'restart', 'advance 2', 'grant 1 1e6', 'grant 2 500', 'advance 1', 'shot battle',
  'tap-text HEROES', 'advance 1', 'shot heroes', 'tap-text HEROES', 'advance 1',
  'tap-text SKILLS', 'advance 1', 'shot skills', 'tap-text SKILLS', 'advance 1',
  'tap-text SOULS', 'advance 1', 'shot souls', 'tap-text SOULS', 'advance 1',
  'tap-text ARTIFACTS', 'advance 1', 'shot artifacts', 'tap-text ARTIFACTS', 'advance 1',
  'tap-text STORE', 'advance 1', 'shot store',
];
const offEdgeShare = 0.003, blockStep = 24, blockShare = 0.01;

// In the page: both pictures' pixels, the share that differ and the share that differ away from edges.
async function compareInPage(nativePng, blockStep) {
  const canvas = document.getElementById('game');
  const bytes = Uint8Array.from(atob(nativePng), (c) => c.charCodeAt(0));
  const native = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const w = canvas.width, h = canvas.height;
  if (native.width !== w || native.height !== h) return { error: `native ${native.width}x${native.height}, page ${w}x${h}` };
  const oc = new OffscreenCanvas(w, h);
  const octx = oc.getContext('2d');
  octx.drawImage(native, 0, 0);
  const a = octx.getImageData(0, 0, w, h).data;
  const b = canvas.getContext('2d').getImageData(0, 0, w, h).data;
  const step = (i, j) => Math.max(Math.abs(a[i] - a[j]), Math.abs(a[i + 1] - a[j + 1]), Math.abs(a[i + 2] - a[j + 2]));
  const edge = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      if ((x + 1 < w && step(i, i + 4) > 64) || (y + 1 < h && step(i, i + w * 4) > 64)) {
        for (let dy = -2; dy <= 3; dy++) {
          for (let dx = -2; dx <= 3; dx++) {
            const xx = x + dx, yy = y + dy;
            if (xx >= 0 && yy >= 0 && xx < w && yy < h) edge[yy * w + xx] = 1;
          }
        }
      }
    }
  }
  let differ = 0, offEdge = 0;
  for (let p = 0; p < w * h; p++) {
    const i = p * 4;
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (d > 64) {
      differ++;
      if (!edge[p]) offEdge++;
    }
  }
  // Edges may hide a missing line of text or a missing outline: the mean
  // colour of every 8x8 block must still agree.
  let blocks = 0, blocksOff = 0;
  for (let by = 0; by + 8 <= h; by += 8) {
    for (let bx = 0; bx + 8 <= w; bx += 8) {
      const sa = [0, 0, 0], sb = [0, 0, 0];
      for (let y = by; y < by + 8; y++) {
        for (let x = bx; x < bx + 8; x++) {
          const i = (y * w + x) * 4;
          for (let c = 0; c < 3; c++) { sa[c] += a[i + c]; sb[c] += b[i + c]; }
        }
      }
      blocks++;
      if (Math.max(...[0, 1, 2].map((c) => Math.abs(sa[c] - sb[c]) / 64)) > blockStep) blocksOff++;
    }
  }
  return { differ: differ / (w * h), offEdge: offEdge / (w * h), blocks: blocksOff / blocks };
}

function register(test, { scratch, nativeBuild, startClock }) {
  test('screens.against-native', async (ctx) => {
    const dir = fs.mkdtempSync(path.join(scratch, 'screens-'));
    const shots = process.env.TB_WEB_SHOTS || dir;
    // The native pictures first.
    const nativeScript = scenario.map((l) => (l.startsWith('shot ') ? `screenshot ${dir}/native-${l.slice(5)}.png` : l));
    fs.writeFileSync(path.join(dir, 'native.tbs'), nativeScript.join('\n') + '\n');
    execFileSync(path.join(nativeBuild, 'tapbattle'), ['script', path.join(dir, 'native.tbs'), '--seed', '1',
      '--start-time', String(startClock), '--data-dir', path.join(dir, 'native-save')],
    { stdio: 'ignore', env: { ...process.env, TB_ASSETS: path.join(nativeBuild, 'assets') } });

    const life = new Life({ url: ctx.url, profile: path.join(dir, 'profile'), clock: startClock });
    const results = [];
    try {
      await life.start();
      for (const text of scenario) {
        if (!text.startsWith('shot ')) {
          await life.play([text]);
          continue;
        }
        const name = text.slice(5);
        await life.page.evaluate(() => window.tb.draw());
        await life.page.waitForFunction(() => window.tb.loading() === 0, { timeout: 30000 });
        await life.page.evaluate(() => window.tb.draw());
        const png = await life.page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
        fs.writeFileSync(path.join(shots, `browser-${name}.png`), Buffer.from(png.split(',')[1], 'base64'));
        const native = fs.readFileSync(path.join(dir, `native-${name}.png`)).toString('base64');
        const r = await life.page.evaluate(compareInPage, native, blockStep);
        if (r.error) throw new Error(`${name}: ${r.error}`);
        results.push(`${name} ${(r.differ * 100).toFixed(2)}%/${(r.offEdge * 100).toFixed(3)}%/${(r.blocks * 100).toFixed(2)}%`);
        if (r.blocks > blockShare)
          throw new Error(`${name}: ${(r.blocks * 100).toFixed(2)} % of the 8x8 blocks differ in mean colour by more ` +
            `than ${blockStep} (at most ${blockShare * 100} %; ${shots}/browser-${name}.png)`);
        if (r.offEdge > offEdgeShare)
          throw new Error(`${name}: ${(r.offEdge * 100).toFixed(3)} % of the pixels differ away from edges ` +
            `(at most ${offEdgeShare * 100} %; ${(r.differ * 100).toFixed(2)} % in all; ${shots}/browser-${name}.png)`);
      }
    } finally {
      await life.stop();
    }
    return `differing pixels all/away from edges/differing blocks: ${results.join(', ')}`;
  });
}

module.exports = { register };
