// The browser tests of scripts/web --check: every tests/e2e/*.tbs played in
// headless Chromium (restarts are kills of the browser), random kills during
// play, offline earnings after the tab was closed, screenshots against the
// native build's, and the sim's summary under node against the native one.
// Prints one line a test and ends with "N passed, N failed".
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const serve = require('./serve');
const script = require('./script');

const root = path.resolve(__dirname, '../..');
const webBuild = path.resolve(root, process.env.TB_WEB_BUILD || 'build-web');
const nativeBuild = path.resolve(root, process.env.TB_NATIVE_BUILD || 'build');
const only = process.env.TB_WEB_ONLY ? new RegExp(process.env.TB_WEB_ONLY) : null;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tapbattle-web-'));
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// A whole second on the clock, as the native runner's scripts expect.
const startClock = 1767225600;

for (const file of fs.readdirSync(path.join(root, 'tests/e2e')).filter((f) => f.endsWith('.tbs')).sort()) {
  test(`e2e.${path.basename(file, '.tbs')}`, async (ctx) => {
    const profile = path.join(scratch, `e2e-${file}`);
    const out = [];
    const r = await script.run(path.join(root, 'tests/e2e', file), { url: ctx.url, profile, clock: startClock },
      (line) => out.push(line));
    if (r.status !== 0) throw new Error(r.message);
    return `${r.commands} commands, ${r.checks} checks`;
  });
}

for (const extra of ['saves', 'kills', 'import', 'offline', 'play', 'tabs', 'canvas', 'screens', 'determinism']) {
  const file = path.join(__dirname, `${extra}.js`);
  if (fs.existsSync(file)) require(file).register(test, { root, webBuild, nativeBuild, scratch, startClock });
}

async function main() {
  const { server, url } = await serve.start(path.join(webBuild, 'site'));
  const chosen = tests.filter((t) => !only || only.test(t.name));
  const jobs = Math.max(1, Math.min(Number(process.env.TB_WEB_JOBS || 4), chosen.length));
  let passed = 0, failed = 0, next = 0;
  const worker = async () => {
    while (next < chosen.length) {
      const t = chosen[next++];
      const started = Date.now();
      try {
        const note = await t.fn({ url });
        passed++;
        console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e && e.message ? e.message : e}`);
      }
    }
  };
  await Promise.all(Array.from({ length: jobs }, worker));
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
