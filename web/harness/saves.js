// The page's store of the data folder: what a reopened page finds is the
// folder as it was at the last copy, whatever was written, appended, cut
// short, renamed or removed since the one before (the store keeps chunks and
// rewrites only those written).
'use strict';
const path = require('path');
const { Life } = require('./script');

// In the page: file operations as the game's libraries make them, one copy after each step.
function edit() {
  const FS = window.tb.module.FS;
  const bytes = (n, seed) => Uint8Array.from({ length: n }, (_, i) => (i * 31 + seed) & 255);
  const steps = [
    () => FS.writeFile('/save/t/big', bytes(200000, 1)),  // four chunks
    () => {  // a write inside the second chunk, another across the third and fourth
      const s = FS.open('/save/t/big', 'r+');
      FS.write(s, bytes(10, 7), 0, 10, 70000);
      FS.write(s, bytes(5000, 9), 0, 5000, 194000);
      FS.close(s);
    },
    () => {  // appended past the end
      const s = FS.open('/save/t/big', 'a');
      FS.write(s, bytes(70000, 3), 0, 70000);
      FS.close(s);
    },
    () => FS.truncate('/save/t/big', 65537),
    () => { FS.writeFile('/save/t/.tmp', bytes(100, 5)); FS.rename('/save/t/.tmp', '/save/t/renamed'); },
    () => { FS.writeFile('/save/t/gone', bytes(10, 1)); },
    () => FS.unlink('/save/t/gone'),
    () => {  // taken over as it is: a signed array, as the game's own writes leave some files
      const s = FS.open('/save/t/signed', 'w');
      FS.write(s, new Int8Array([-1, 2, -3]), 0, 3, 0, true);
      FS.close(s);
    },
  ];
  FS.mkdirTree('/save/t');
  for (const step of steps) {
    step();
    window.tb.saves.sync();
  }
  const read = (p) => { try { return Array.from(FS.readFile(p)); } catch (e) { return null; } };
  return { big: read('/save/t/big'), renamed: read('/save/t/renamed'), gone: read('/save/t/gone'), signed: read('/save/t/signed') };
}

function register(test, { scratch, startClock }) {
  test('saves.chunks-after-a-kill', async (ctx) => {
    const life = new Life({ url: ctx.url, profile: path.join(scratch, 'saves'), clock: startClock });
    try {
      await life.start();
      const want = await life.page.evaluate(edit);
      if (!want.big || want.big.length !== 65537 || !want.renamed || want.gone || !want.signed) throw new Error('the edits did not run');
      await life.restart();  // waits for the page's transactions, then kills
      const got = await life.page.evaluate(() => {
        const FS = window.tb.module.FS;
        const read = (p) => { try { return Array.from(FS.readFile(p)); } catch (e) { return null; } };
        return { big: read('/save/t/big'), renamed: read('/save/t/renamed'), gone: read('/save/t/gone'), signed: read('/save/t/signed') };
      });
      for (const name of ['big', 'renamed', 'gone', 'signed']) {
        if (JSON.stringify(got[name]) !== JSON.stringify(want[name]))
          throw new Error(`${name}: reopened with ${got[name] ? got[name].length + ' bytes' : 'nothing'} that differ ` +
            `from the ${want[name] ? want[name].length + ' bytes' : 'nothing'} copied`);
      }
      return 'writes, appends, a cut, a rename and a removal come back as copied';
    } finally {
      await life.stop();
    }
  });
}

module.exports = { register };
