// Saves that move between machines: a save exported by the desktop game
// loads on the page and the game goes on from it; the page's export loads on
// the desktop again. And a kill at a random instant of an import leaves the
// old save or the new one, whole, never a mix. (Registered when the tree has
// the save's export and import.)
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const browser = require('./browser');
const { Life } = require('./script');

function native(nativeBuild, args, input) {
  return execFileSync(path.join(nativeBuild, 'tapbattle'), args, {
    input, encoding: 'utf8', env: { ...process.env, TB_ASSETS: path.join(nativeBuild, 'assets') },
  });
}

// A desktop save with these coins, exported as text.
function desktopSave(dir, nativeBuild, coins, startClock) {
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'make.tbs'), `setting GoalTutorialIndex 2\nrestart\ngrant 1 ${coins}\nadvance 0.5\n`);
  native(nativeBuild, ['script', path.join(dir, 'make.tbs'), '--data-dir', path.join(dir, 'save'), '--seed', '1',
    '--start-time', String(startClock)]);
  native(nativeBuild, ['save', 'export', '--data-dir', path.join(dir, 'save'), path.join(dir, 'save.txt')]);
  return fs.readFileSync(path.join(dir, 'save.txt'), 'utf8');
}

const coinsOf = (dump) => dump.wallet.coins.join('e');

async function openPlay(ctx, profile) {
  const b = await browser.launch(profile);
  const { page, ready } = await browser.open(b, ctx.url + '?save=tapbattle-script');
  if (ready !== 'ok') throw new Error(ready);
  await page.waitForFunction(() => window.tb.dump().wallet, { timeout: 20000 });
  return { b, page };
}

function register(test, { root, scratch, nativeBuild, startClock }) {
  if (!fs.existsSync(path.join(root, 'src/data/SaveBundle.h'))) return;

  test('import.desktop-save-to-the-page-and-back', async (ctx) => {
    const dir = path.join(scratch, 'carry');
    const text = desktopSave(path.join(dir, 'desktop'), nativeBuild, 4321, startClock);
    const { b, page } = await openPlay(ctx, path.join(dir, 'profile'));
    try {
      if (!(await page.evaluate(() => typeof window.tb.importSave === 'function'))) throw new Error('the page has no import');
      const navigation = page.waitForNavigation({ waitUntil: 'load' });
      const reply = await page.evaluate((t) => window.tb.importSave(t), text);
      if (reply !== 'ok') throw new Error('the import answered ' + reply);
      await navigation;
      await page.waitForFunction(() => window.tb && window.tb.ready === 'ok' && window.tb.dump().wallet, { timeout: 20000 });
      const got = coinsOf(await page.evaluate(() => window.tb.dump()));
      if (got !== '4321e0') throw new Error(`the page plays ${got} coins after the import, not 4321`);
      // And back: the page's export into a desktop folder.
      const back = await page.evaluate(() => window.tb.exportSave());
      if (!back.startsWith('ok ')) throw new Error('the export answered ' + back.slice(0, 80));
      fs.writeFileSync(path.join(dir, 'back.txt'), back.slice(3));
      native(nativeBuild, ['save', 'import', path.join(dir, 'back.txt'), '--data-dir', path.join(dir, 'desktop2')]);
      fs.writeFileSync(path.join(dir, 'dump.tbs'), 'advance 0.5\ndump\n');
      const out = native(nativeBuild, ['script', path.join(dir, 'dump.tbs'), '--data-dir', path.join(dir, 'desktop2')]);
      const dump = JSON.parse(out.trim().split('\n').pop());
      if (coinsOf(dump) !== '4321e0') throw new Error(`the desktop plays ${coinsOf(dump)} coins after the page's save`);
      // A damaged text is refused and the page keeps its game.
      const bad = await page.evaluate((t) => window.tb.importSave(t), text.replace(/\n([A-Za-z0-9+/]{10})/, '\nAAAAAAAAAA'));
      if (bad === 'ok') throw new Error('a damaged save was taken');
      return `4321 coins went desktop -> page -> desktop; a damaged text: ${bad.slice(0, 80)}`;
    } finally {
      await browser.kill(b);
    }
  });

  test('import.killed-at-random-instants', async (ctx) => {
    const kills = Number(process.env.TB_WEB_IMPORT_KILLS || 5);
    const dir = path.join(scratch, 'import-kills');
    const text = desktopSave(path.join(dir, 'desktop'), nativeBuild, 777, startClock);
    let before = 0, after = 0;
    for (let k = 0; k < kills; k++) {
      const profile = path.join(dir, `profile-${k}`);
      const life = new Life({ url: ctx.url, profile, clock: startClock });
      await life.start();
      await life.play(['setting GoalTutorialIndex 2', 'restart', 'grant 1 1000', 'advance 0.5']);
      await life.page.evaluate(() => window.tb.settled());
      await life.stop();
      const { b, page } = await openPlay(ctx, profile);
      page.evaluate((t) => window.tb.importSave(t), text).catch(() => null);
      await new Promise((r) => setTimeout(r, Math.random() * 150));
      await browser.kill(b);
      const again = await openPlay(ctx, profile);
      try {
        const got = coinsOf(await again.page.evaluate(() => window.tb.dump()));
        if (got === '1000e0') before++;
        else if (got === '777e0') after++;
        else throw new Error(`kill ${k}: reopened with ${got} coins, neither the old save's 1000 nor the new one's 777`);
      } finally {
        await browser.kill(again.b);
      }
    }
    return `${kills} kills: ${before} kept the old save, ${after} the new one`;
  });
}

module.exports = { register };
