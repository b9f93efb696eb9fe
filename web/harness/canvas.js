// The canvas's textured triangles (skeleton meshes): each triangle shows the
// part of the image its corners name, mirrored when they say so, and nothing
// outside the triangle.
'use strict';
const path = require('path');
const { Life } = require('./script');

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

function register(test, { scratch, startClock }) {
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
