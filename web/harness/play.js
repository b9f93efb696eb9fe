// The player's page as a player meets it: the mouse is the finger (a click on
// the opponent hurts it), the music starts with that first click, as browsers
// require, and the sound button turns it down and up again.
'use strict';
const path = require('path');
const browser = require('./browser');

function register(test, { scratch }) {
  test('play.mouse-sound-and-its-toggle', async (ctx) => {
    const b = await browser.launch(path.join(scratch, 'play'));
    try {
      const { page, ready } = await browser.open(b, ctx.url);
      if (ready !== 'ok') throw new Error(ready);
      await page.waitForFunction(() => { const d = window.tb.dump().battle; return d && d.state === 'fighting'; },
        { timeout: 30000, polling: 100 });
      const before = await page.evaluate(() => ({ audio: window.tb.audio(), hp: window.tb.dump().battle.hp }));
      if (before.audio.unlocked || (before.audio.music && before.audio.music.playing))
        throw new Error('sound before the first click: ' + JSON.stringify(before.audio));
      // Game coordinates (y up) to the page's, through the canvas's place and scale.
      const at = async (x, y) => page.evaluate((gx, gy) => {
        const c = document.getElementById('game'), box = c.getBoundingClientRect();
        return [box.left + gx * box.width / c.width, box.top + (c.height - gy) * box.height / c.height];
      }, x, y);
      const scene = await page.evaluate(() => window.tb.dump().scene);
      const find = (n, name) => n && (n.name === name ? n : (n.children || []).map((k) => find(k, name)).find(Boolean));
      const sound = find(scene, 'soundButton');
      if (!sound) throw new Error('no sound button on the battle');
      await page.mouse.click(...(await at(400, 560)));  // the opponent, as the end-to-end scripts tap it
      await page.waitForFunction((hp) => JSON.stringify(window.tb.dump().battle.hp) !== JSON.stringify(hp),
        { timeout: 5000, polling: 50 }, before.hp).catch(() => { throw new Error('the click did not hurt the opponent'); });
      await page.waitForFunction(() => { const a = window.tb.audio(); return a.unlocked && a.music && a.music.playing; },
        { timeout: 5000, polling: 50 }).catch(async () => {
        throw new Error('no music after the first click: ' + JSON.stringify(await page.evaluate(() => window.tb.audio())));
      });
      await page.mouse.click(...(await at(sound.x, sound.y)));
      await page.waitForFunction(() => window.tb.audio().music.volume === 0, { timeout: 5000, polling: 50 });
      await page.mouse.click(...(await at(sound.x, sound.y)));
      await page.waitForFunction(() => window.tb.audio().music.volume === 1, { timeout: 5000, polling: 50 });
      return 'a click hurt the opponent and started the music; the sound button turned it off and on';
    } finally {
      await browser.kill(b);
    }
  });
}

module.exports = { register };
