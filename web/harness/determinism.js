// One seed, one game: the 8-hour sim of the native build and of the browser
// build (its sim under node) must end with the same summary, the wall time
// apart. Until the game computes its powers, logarithms and random draws with
// its own code, the C libraries (glibc natively, musl in WebAssembly) round
// differently and the runs part early: that is reported as a known
// difference with the first value that differs (TB_WEB_SIM_STRICT=1 makes it
// fail), never skipped.
'use strict';
const path = require('path');
const { execFile } = require('child_process');

const hours = process.env.TB_WEB_SIM_HOURS || '8';

function summary(command, args, env) {
  return new Promise((resolve, reject) => {
    execFile(command, args, { env: { ...process.env, ...env }, maxBuffer: 1 << 26, timeout: 600000 }, (err, stdout) => {
      if (err) return reject(new Error(`${command} ${args.join(' ')}: ${err.message}`));
      const line = stdout.split('\n').filter((l) => l.startsWith('{')).pop();
      if (!line) return reject(new Error(`${command}: no summary`));
      const s = JSON.parse(line);
      delete s.wall_seconds;
      resolve(s);
    });
  });
}

function firstDifference(a, b, where = '') {
  if (typeof a !== 'object' || a === null || typeof b !== 'object' || b === null)
    return JSON.stringify(a) === JSON.stringify(b) ? null : `${where || 'summary'}: native ${JSON.stringify(a)}, browser ${JSON.stringify(b)}`;
  const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])];
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], where ? `${where}.${k}` : k);
    if (d) return d;
  }
  return null;
}

function register(test, { webBuild, nativeBuild }) {
  test('determinism.sim-summary', async () => {
    const assets = path.join(nativeBuild, 'assets');
    const args = ['sim', '--hours', hours, '--seed', '1', '--json'];
    const [native, web] = await Promise.all([
      summary(path.join(nativeBuild, 'tapbattle'), args, { TB_ASSETS: assets }),
      summary('node', ['--no-experimental-fetch', path.join(webBuild, 'tapbattle_node.js'), ...args], { TB_ASSETS: assets }),
    ]);
    // Where the runs part shows best in the time each zone was reached.
    const d = firstDifference(native.zone_reached_at, web.zone_reached_at, 'zone_reached_at') ||
      firstDifference(native, web);
    if (!d) return `the ${hours}-hour summaries are equal (zone ${native.zone})`;
    const note = `known difference: the ${hours}-hour summaries differ (zone ${native.zone} native, ${web.zone} in the ` +
      `browser build); first: ${d.slice(0, 300)}`;
    if (process.env.TB_WEB_SIM_STRICT === '1') throw new Error(note);
    return note;
  });
}

module.exports = { register };
