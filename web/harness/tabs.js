// One page plays a save at a time: a second tab of the game on the same
// profile says where the game is instead of storing its own copy over the
// first one's.
'use strict';
const path = require('path');
const browser = require('./browser');

function register(test, { scratch }) {
  test('pages.a-second-tab-does-not-play', async (ctx) => {
    const b = await browser.launch(path.join(scratch, 'tabs'));
    try {
      const first = await browser.open(b, ctx.url);
      if (first.ready !== 'ok') throw new Error('the first tab: ' + first.ready);
      const page = await b.newPage();
      await page.goto(ctx.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.tb && window.tb.ready, { timeout: 60000 });
      const ready = await page.evaluate(() => window.tb.ready);
      if (!/another tab/.test(ready)) throw new Error('the second tab answered: ' + ready);
      return 'the second tab refused: ' + ready;
    } finally {
      await browser.kill(b);
    }
  });
}

module.exports = { register };
