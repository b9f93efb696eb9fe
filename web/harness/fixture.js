// A saved-game fixture for a browser test, made as the native runner makes
// it: the native game makes a save, the fixture's SQL is applied to it, and
// the files are stored in the browser profile before the page's game starts.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const browser = require('./browser');

function filesOf(dir, base = dir, out = {}) {
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isDirectory()) filesOf(file, base, out);
    else if (!name.endsWith('-shm')) out[path.relative(base, file)] = fs.readFileSync(file).toString('base64');
  }
  return out;
}

async function seed(url, profile, fixture, nativeBuild, scratch) {
  const dir = fs.mkdtempSync(path.join(scratch, 'fixture-'));
  fs.writeFileSync(path.join(dir, 'make.tbs'), 'advance 0.5\n');
  const exe = path.join(nativeBuild, 'tapbattle');
  execFileSync(exe, ['script', path.join(dir, 'make.tbs'), '--data-dir', path.join(dir, 'save'), '--seed', '1'],
    { stdio: 'ignore', env: { ...process.env, TB_ASSETS: path.join(nativeBuild, 'assets') } });
  execFileSync('sqlite3', [path.join(dir, 'save', 'database.sqlite')], { input: fs.readFileSync(fixture) });
  const b = await browser.launch(profile);
  try {
    const { page } = await browser.open(b, url + '?mode=seed');
    await page.evaluate((files) => window.tb.seed(files), filesOf(path.join(dir, 'save')));
  } finally {
    await browser.kill(b);
  }
}

module.exports = { seed, filesOf };
