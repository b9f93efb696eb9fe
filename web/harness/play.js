// The player's page as a player meets it: the mouse is the finger (a click on
// the opponent hurts it), the music starts with that first click, as browsers
// require, and the sound button turns it down and up again.
'use strict';
const path = require('path');
const browser = require('./browser');
const { Life } = require('./script');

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

// Where a node of the dump stands on the page: by name, or a label by its text.
async function pagePoint(page, match) {
  return page.evaluate((m) => {
    const find = (n) => {
      if (!n) return null;
      for (const k of n.children || []) {
        const f = find(k);
        if (f) return f;
      }
      return (m.name && n.name === m.name) || (m.text && n.text === m.text) ? n : null;
    };
    const n = find(window.tb.dump().scene);
    if (!n) return null;
    const c = document.getElementById('game'), box = c.getBoundingClientRect();
    return [box.left + n.x * box.width / c.width, box.top + (c.height - n.y) * box.height / c.height];
  }, match);
}

async function click(page, match, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const at = await pagePoint(page, match);
    if (at) return page.mouse.click(...at);
    if (Date.now() > until) throw new Error('nothing to click: ' + JSON.stringify(match));
    await new Promise((r) => setTimeout(r, 100));
  }
}

function registerVideo(test, { scratch }) {
  test('play.a-video-through-the-overlay-pays-its-bucks', async (ctx) => {
    // A player past the tutorial (its goals hold the tabs shut).
    const profile = path.join(scratch, 'video');
    const setup = new Life({ url: ctx.url, profile, clock: Math.floor(Date.now() / 1000) });
    await setup.start();
    await setup.play(['setting GoalTutorialIndex 2']);
    await setup.page.evaluate(() => window.tb.settled());
    await setup.stop();
    const b = await browser.launch(profile);
    try {
      const { page, ready } = await browser.open(b, ctx.url + '?save=tapbattle-script');
      if (ready !== 'ok') throw new Error(ready);
      await page.waitForFunction(() => { const d = window.tb.dump().battle; return d && d.state === 'fighting'; },
        { timeout: 30000, polling: 100 });
      await click(page, { text: 'STORE' });
      await page.waitForFunction(() => window.tb.dump().ads.ready === true, { timeout: 30000, polling: 100 })
        .catch(() => { throw new Error('no video loaded in 30 s'); });
      const bucks = await page.evaluate(() => Number(window.tb.dump().wallet.bucks[0]));
      await click(page, { name: 'btnWatchAdsBucks' });
      // The overlay counts down on the real clock, then offers its Close button.
      await page.waitForFunction(() => JSON.stringify(window.tb.dump().scene).includes('"VideoCountdown"'),
        { timeout: 5000, polling: 50 }).catch(() => { throw new Error('no video overlay'); });
      const started = Date.now();
      await click(page, { name: 'VideoCloseButton' }, 15000);
      const waited = Date.now() - started;
      await click(page, { text: 'OK' });
      await page.waitForFunction((b0) => Number(window.tb.dump().wallet.bucks[0]) === b0 + 10, { timeout: 5000 }, bucks)
        .catch(() => { throw new Error('the video paid no 10 bucks'); });
      return `the overlay counted down for ${(waited / 1000).toFixed(1)} s, closed, and paid 10 bucks`;
    } finally {
      await browser.kill(b);
    }
  });
}

module.exports = {
  register: (test, env) => {
    register(test, env);
    registerVideo(test, env);
  },
};
