// Headless Chromium for the browser tests: launched on a profile folder of
// the test's own, killed as a crash would (SIGKILL to the whole browser, no
// goodbye), and launched again on the same profile.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Chromium from TB_CHROMIUM, else the first on PATH.
function findChromium() {
  if (process.env.TB_CHROMIUM) return process.env.TB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* next */ }
    }
  }
  throw new Error('no Chromium found on PATH (set TB_CHROMIUM)');
}

function chromiumArgs(width, height) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--window-size=${width},${height}`,
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox; a normal user keeps it.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return args;
}

async function launch(profile, { width = 720, height = 1280 } = {}) {
  fs.mkdirSync(profile, { recursive: true });
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(width, height),
    defaultViewport: { width, height },
    handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false,
    protocolTimeout: 600000,
  });
}

// A real kill: SIGKILL to the browser's process group, then wait until it is gone.
async function kill(browser) {
  const child = browser.process();
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once('exit', resolve));
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch (e) {
    child.kill('SIGKILL');
  }
  await gone;
  browser.disconnect().catch(() => {});
  // Helpers of the group (zygote, renderers) may outlive the parent by a moment.
  for (let i = 0; i < 100; i++) {
    try {
      process.kill(-child.pid, 0);
    } catch (e) {
      return;
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Opens the page and waits for the game's first answer (window.tb.ready).
async function open(browser, url, log = () => {}) {
  const pages = await browser.pages();
  const page = pages.length ? pages[0] : await browser.newPage();
  page.on('console', (m) => log(m.type(), m.text()));
  page.on('pageerror', (e) => log('pageerror', String(e)));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.tb && window.tb.ready, { timeout: 120000, polling: 20 });
  const ready = await page.evaluate(() => window.tb.ready);
  return { page, ready };
}

module.exports = { launch, kill, open, findChromium };
