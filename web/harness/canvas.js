// The canvas's textured triangles (skeleton meshes): each triangle shows the
// part of the image its corners name, mirrored when they say so, and nothing
// outside the triangle; a part with the two-colour tint looks as the window
// draws it (the native build's picture of the same skeleton).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { Life } = require('./script');

const fixture = path.join(__dirname, 'fixtures', 'two-colour');

async function drawInPage() {
  const FS = window.tb.module.FS, canvas = window.tb.module.tbCanvas;
  const src = new OffscreenCanvas(64, 64), s = src.getContext('2d');
  s.fillStyle = 'rgb(255,0,0)';
  s.fillRect(0, 0, 32, 64);
  s.fillStyle = 'rgb(0,0,255)';
  s.fillRect(32, 0, 32, 64);
  const bytes = new Uint8Array(await (await src.convertToBlob({ type: 'image/png' })).arrayBuffer());
  FS.mkdirTree('/tmp/tri');
  FS.writeFile('/tmp/tri/halves.png', bytes);
  canvas.file(9001, '/tmp/tri/halves.png', false);
  while (canvas.loading > 0) await new Promise((r) => setTimeout(r, 5));
  canvas.begin(720, 1280, 0, 0, 0);
  // A square at (100,100)-(300,300), the image mirrored left to right: its blue half on the left.
  const corner = (x, y, u, v) => [x, y, u, v, 255, 255, 255, 255];
  const v = new Float32Array([...corner(100, 100, 64, 0), ...corner(300, 100, 0, 0), ...corner(300, 300, 0, 64),
    ...corner(100, 300, 64, 64)]);
  canvas.triangles(9001, v, new Int32Array([0, 1, 2]), false);  // the upper right half only
  const ctx = document.getElementById('game').getContext('2d');
  const at = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3));
  return { upperLeft: at(120, 110), upperRight: at(280, 110), lowerLeft: at(120, 290), outside: at(50, 50) };
}

// In the page: the fixture's image (quarters of white, black, grey and a
// half-transparent orange) as the skeleton's one slot draws it at 4 pixels a
// unit, light ffc864 and dark c80064, over black; the pixels at the quarters'
// inner points of that and of the native picture; and the cost of a mesh of 200
// triangles drawn with and without the dark colour.
async function twoColourInPage(imageBytes, nativePng) {
  const FS = window.tb.module.FS, canvas = window.tb.module.tbCanvas;
  FS.mkdirTree('/tmp/two');
  FS.writeFile('/tmp/two/smoke.png', Uint8Array.from(atob(imageBytes), (c) => c.charCodeAt(0)));
  canvas.file(9002, '/tmp/two/smoke.png', false);
  while (canvas.loading > 0) await new Promise((r) => setTimeout(r, 5));
  const light = [255, 200, 100, 255], dark = [200, 0, 100];
  const corner = (x, y, u, v) => [x, y, u, v, ...light];
  const quad = new Float32Array([...corner(0, 0, 0, 0), ...corner(128, 0, 32, 0), ...corner(128, 128, 32, 32),
    ...corner(0, 128, 0, 32)]);
  canvas.begin(720, 1280, 0, 0, 0);
  canvas.triangles(9002, quad, new Int32Array([0, 1, 2, 0, 2, 3]), false, dark);
  const ctx = document.getElementById('game').getContext('2d');
  const spots = [[16, 48], [96, 32], [32, 96], [80, 112]];  // inside the quarters, off the diagonal
  const page = spots.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)));
  const native = await createImageBitmap(new Blob([Uint8Array.from(atob(nativePng), (c) => c.charCodeAt(0))],
    { type: 'image/png' }));
  const oc = new OffscreenCanvas(native.width, native.height).getContext('2d');
  oc.drawImage(native, 0, 0);
  const want = spots.map(([x, y]) => Array.from(oc.getImageData(x, y, 1, 1).data.slice(0, 3)));
  // The cost: a 10x10 grid of cells, two triangles each, over the same square.
  const corners = [], ix = [];
  for (let j = 0; j <= 10; j++)
    for (let i = 0; i <= 10; i++) corners.push(...corner(300 + i * 12.8, 300 + j * 12.8, i * 3.2, j * 3.2));
  for (let j = 0; j < 10; j++)
    for (let i = 0; i < 10; i++) {
      const k = j * 11 + i;
      ix.push(k, k + 1, k + 12, k, k + 12, k + 11);
    }
  const mesh = new Float32Array(corners), meshIx = new Int32Array(ix);
  const cost = (withDark) => {
    canvas.triangles(9002, mesh, meshIx, false, withDark ? dark : null);  // warm the tinted copies
    const t = performance.now();
    for (let n = 0; n < 20; n++) canvas.triangles(9002, mesh, meshIx, false, withDark ? dark : null);
    ctx.getImageData(0, 0, 1, 1);
    return (performance.now() - t) / 20;
  };
  return { page, want, size: [native.width, native.height], plainMs: cost(false), darkMs: cost(true) };
}

function register(test, { scratch, startClock, nativeBuild }) {
  test('canvas.two-colour-tint', async (ctx) => {
    const dir = path.join(scratch, 'two-colour');
    fs.mkdirSync(dir, { recursive: true });
    const png = path.join(dir, 'native.png');
    execFileSync(path.join(nativeBuild, 'tapbattle'), ['skeleton', path.join(fixture, 'smoke.json'), '--png', png,
      '--scale', '4', '--background', '000000ff'], { stdio: 'ignore' });
    const life = new Life({ url: ctx.url, profile: path.join(dir, 'profile'), clock: startClock });
    try {
      await life.start();
      const r = await life.page.evaluate(twoColourInPage, fs.readFileSync(path.join(fixture, 'smoke.png')).toString('base64'),
        fs.readFileSync(png).toString('base64'));
      if (r.size.join('x') !== '128x128') throw new Error(`the native picture is ${r.size.join('x')}, not 128x128`);
      // Both round the blend once or twice: a unit or two apart at most.
      const names = ['white', 'black', 'grey', 'half-transparent orange'];
      r.page.forEach((got, i) => {
        if (got.some((v, c) => Math.abs(v - r.want[i][c]) > 2))
          throw new Error(`${names[i]} quarter: ${JSON.stringify(got)} in the browser, ${JSON.stringify(r.want[i])} natively`);
      });
      return `the four quarters as the native picture (${r.want.map((w) => w.join(',')).join(' / ')}); a mesh of 200 ` +
        `triangles ${r.plainMs.toFixed(2)} ms plain, ${r.darkMs.toFixed(2)} ms with the dark colour`;
    } finally {
      await life.stop();
    }
  });


  test('canvas.textured-triangles', async (ctx) => {
    const life = new Life({ url: ctx.url, profile: path.join(scratch, 'canvas'), clock: startClock });
    try {
      await life.start();
      const p = await life.page.evaluate(drawInPage);
      const want = { upperLeft: [0, 0, 255], upperRight: [255, 0, 0], lowerLeft: [0, 0, 0], outside: [0, 0, 0] };
      for (const [where, colour] of Object.entries(want))
        if (JSON.stringify(p[where]) !== JSON.stringify(colour))
          throw new Error(`${where}: ${JSON.stringify(p[where])}, not ${JSON.stringify(colour)}`);
      return 'the mirrored image inside its triangle, nothing outside';
    } finally {
      await life.stop();
    }
  });
}

module.exports = { register };
