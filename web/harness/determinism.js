// One seed, one game: the 8-hour sim of the native build and of the browser
// build (its sim under node) end with the same summary, the wall time apart;
// so does the native build of the other compiler when scripts/web made one
// (TB_CLANG_BUILD). Where runs part, the failure names the first value that
// differs: the times each zone was reached show best where they part.
'use strict';
const fs = require('fs');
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

function firstDifference(a, b, names, where = '') {
  if (typeof a !== 'object' || a === null || typeof b !== 'object' || b === null)
    return JSON.stringify(a) === JSON.stringify(b) ? null
      : `${where || 'summary'}: ${names[0]} ${JSON.stringify(a)}, ${names[1]} ${JSON.stringify(b)}`;
  const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])];
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], names, where ? `${where}.${k}` : k);
    if (d) return d;
  }
  return null;
}

function register(test, { webBuild, nativeBuild }) {
  test('determinism.sim-summary', async () => {
    const assets = path.join(nativeBuild, 'assets');
    const args = ['sim', '--hours', hours, '--seed', '1', '--json'];
    const runs = [
      ['native', summary(path.join(nativeBuild, 'tapbattle'), args, { TB_ASSETS: assets })],
      ['browser', summary('node', ['--no-experimental-fetch', path.join(webBuild, 'tapbattle_node.js'), ...args], { TB_ASSETS: assets })],
    ];
    const clang = process.env.TB_CLANG_BUILD && path.join(process.env.TB_CLANG_BUILD, 'tapbattle');
    if (clang && fs.existsSync(clang)) runs.push(['clang', summary(clang, args, { TB_ASSETS: assets })]);
    const results = await Promise.all(runs.map((r) => r[1]));
    const [native] = results;
    for (let i = 1; i < runs.length; i++) {
      const names = [runs[0][0], runs[i][0]];
      const d = firstDifference(native.zone_reached_at, results[i].zone_reached_at, names, 'zone_reached_at') ||
        firstDifference(native, results[i], names);
      if (d) throw new Error(`the ${hours}-hour summaries of the ${names.join(' and ')} builds differ (zone ` +
        `${native.zone} and ${results[i].zone}); first: ${d.slice(0, 300)}`);
    }
    return `the ${hours}-hour summaries of the ${runs.map((r) => r[0]).join(', ')} builds are equal ` +
      `(zone ${native.zone}, ${Object.keys(native.zone_reached_at).length} zones reached)`;
  });
}

module.exports = { register };
