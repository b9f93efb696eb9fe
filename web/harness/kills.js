// Kills at random instants of play. The page fights on its own (every tap
// kills: tap damage 1e300), one step a task, while the browser is killed at
// a random moment. The coins are then a function of the position (no
// purchases, boosts or offline time), so an uninterrupted run gives the table
// and every killed run, reopened, must stand at a position of the table with
// exactly its coins: a reward lost or paid twice, or a position saved
// without its reward, shows. TB_WEB_KILLS=N (default 20) kills; TB_WEB_KILL_SEED repeats a run.
'use strict';
const path = require('path');
const { Life } = require('./script');

const steps = 400;  // more than a kill window holds, so the kill always lands in play

// Runs in the page: taps, a few frames, and the position and coins after each step.
function autoplay(count) {
  window.__positions = [];
  const cmd = (command, ...args) => window.tb.command({ command, args, rest: args.join(' ') });
  return new Promise((resolve) => {
    let n = 0;
    const step = () => {
      cmd('tap', '360', '640');
      cmd('advance', '0.1');
      const dump = JSON.parse(cmd('dump').output[0]);
      window.__positions.push([dump.battle.zone, dump.battle.opponent, dump.wallet.coins.join('e')]);
      if (++n < count) setTimeout(step, 0);
      else resolve(window.__positions);
    };
    step();
  });
}

async function position(life) {
  await life.command({ command: 'advance', args: ['0.5'], rest: '0.5' });
  const { output } = await life.command({ command: 'dump', args: [], rest: '' });
  const d = JSON.parse(output[0]);
  return [d.battle.zone, d.battle.opponent, d.wallet.coins.join('e')];
}

// A game past its tutorial, fighting with a tap that kills anything.
async function readyToFight(ctx, profile, clock) {
  const life = new Life({ url: ctx.url, profile, clock });
  await life.start();
  await life.play(['setting GoalTutorialIndex 2', 'restart', 'grant 102 1e300', 'advance 1']);
  return life;
}

function register(test, { scratch, startClock }) {
  const kills = Number(process.env.TB_WEB_KILLS || 20);
  const seed = Number(process.env.TB_WEB_KILL_SEED || Math.floor(Math.random() * 2 ** 31));
  let reference = null;
  const table = async (ctx) => {
    if (!reference) {
      reference = (async () => {
        const life = await readyToFight(ctx, path.join(scratch, 'kill-reference'), startClock);
        const positions = await life.page.evaluate(autoplay, steps);
        await life.stop();
        const t = new Map();
        for (const [zone, index, coins] of positions) {
          const key = `${zone}:${index}`;
          if (t.has(key) && t.get(key) !== coins) t.set(key, '?');  // met twice with other coins: says nothing
          else t.set(key, coins);
        }
        return t;
      })();
    }
    return reference;
  };
  // Four groups, so the kills run beside the other tests.
  const groups = 4;
  for (let g = 0; g < groups; g++) {
    const count = Math.floor(kills / groups) + (g < kills % groups ? 1 : 0);
    if (count === 0) continue;
    test(`kills.random-instants-${g + 1}`, async (ctx) => {
      const t = await table(ctx);
      if (t.size < 20) throw new Error(`the uninterrupted fight got nowhere (${t.size} positions)`);
      let state = (seed + g * 7919) >>> 0;
      const random = () => ((state = (state * 1103515245 + 12345) >>> 0) / 2 ** 32);
      let advanced = 0;
      for (let k = 0; k < count; k++) {
        const profile = path.join(scratch, `kill-${g}-${k}`);
        const life = await readyToFight(ctx, profile, startClock);
        const running = life.page.evaluate(autoplay, steps).catch(() => null);
        await new Promise((r) => setTimeout(r, 50 + random() * 1500));
        await life.restart({ settle: false });  // no waiting: whatever had landed is what there is
        await running;
        const [zone, index, coins] = await position(life);
        await life.stop();
        const want = t.get(`${zone}:${index}`);
        if (want === undefined && zone <= 1) throw new Error(`seed ${seed}: reopened at zone ${zone} opponent ${index}, which the fight never met`);
        if (want !== undefined && want !== '?' && want !== coins)
          throw new Error(`seed ${seed}: reopened at zone ${zone} opponent ${index} with coins ${coins}; that position holds ${want}`);
        if (zone > 1 || index > 0) advanced++;
      }
      if (advanced === 0) throw new Error(`seed ${seed}: no kill landed after the first opponent`);
      return `${count} kills (seed ${seed}), ${advanced} past the first opponent`;
    });
  }
}

module.exports = { register };
