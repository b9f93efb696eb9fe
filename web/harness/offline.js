// The tab closed for an hour: a game with a hired hero is killed with its
// tab, and the page opened again on the same profile an hour later (the
// game's clock set an hour ahead of the system's) shows the offline earnings.
// The page's message function then delivers a gift as the messaging service would.
'use strict';
const path = require('path');
const browser = require('./browser');
const { Life } = require('./script');

const prepare = [
  'setting GoalTutorialIndex 2', 'restart', 'advance 1', 'host-message type=rewardgems&rewardamount=500', 'advance 0.5',
  'tap-text STORE', 'advance 0.5', 'tap-node btnBuyCoin2', 'tap-text YES', 'tap-text OK', 'tap-text HEROES', 'advance 1',
  'drag 360 300 360 1000 0.5', 'advance 1', 'drag 360 300 360 1000 0.5', 'advance 1',
  'tap-node heroRow1002/btnLevelUp', 'advance 0.5', 'tap-text HEROES', 'advance 1',
];

function register(test, { scratch }) {
  test('offline.tab-closed-for-an-hour', async (ctx) => {
    const profile = path.join(scratch, 'offline');
    const life = new Life({ url: ctx.url, profile, clock: Math.floor(Date.now() / 1000) });
    await life.start();
    await life.play(prepare);
    const before = JSON.parse((await life.command({ command: 'dump', args: [], rest: '' })).output[0]);
    if (before.heroes[1].level !== 1) throw new Error('the hero was not hired: ' + JSON.stringify(before.heroes[1]));
    await life.page.evaluate(() => window.tb.settled());
    await browser.kill(life.browser);

    const b = await browser.launch(profile);
    try {
      const { page, ready } = await browser.open(b, ctx.url + '?clockOffset=3600&save=tapbattle-script');
      if (ready !== 'ok') throw new Error(ready);
      await page.waitForFunction(() => window.tb.dump().offline.shown === true, { timeout: 20000, polling: 100 });
      const offline = await page.evaluate(() => window.tb.dump().offline);
      const total = Number(offline.total[0]) * 10 ** Number(offline.total[1]);
      // One DPS for about an hour: the boss holds, so the hour pays farmed kills, well above nothing.
      if (!(total > 100)) throw new Error('the offline earnings are ' + JSON.stringify(offline.total));
      if (process.env.TB_WEB_SHOTS) {
        await page.waitForFunction(() => window.tb.loading() === 0, { timeout: 20000 });
        await new Promise((r) => setTimeout(r, 300));
        await (await page.$('#game')).screenshot({ path: path.join(process.env.TB_WEB_SHOTS, 'browser-offline.png') });
      }
      // The messaging service reaches the page's game through window.tb.message.
      const bucks = await page.evaluate(() => Number(window.tb.dump().wallet.bucks[0]));
      if (!(await page.evaluate(() => window.tb.message('type=rewardgems&rewardamount=50', false))))
        throw new Error('the page has no host to take the message');
      await page.waitForFunction((b) => Number(window.tb.dump().wallet.bucks[0]) === b + 50, { timeout: 10000 }, bucks);
      return `${JSON.stringify(offline.total)} coins after an hour away; a message gave 50 bucks`;
    } finally {
      await browser.kill(b);
    }
  });
}

module.exports = { register };
