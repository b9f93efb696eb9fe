// Plays a tests/e2e/*.tbs script in the browser build as `tapbattle script`
// plays it natively: the same commands run in the page's game one at a time;
// `restart` kills the browser and opens the page again on the same profile,
// so what the next life sees is what the page itself stored.
'use strict';
const fs = require('fs');
const path = require('path');
const browser = require('./browser');

function parse(text) {
  const lines = [];
  text.split('\n').forEach((raw, i) => {
    const t = raw.trim();
    if (!t || t.startsWith('#')) return;
    const sp = t.search(/[ \t]/);
    const command = sp < 0 ? t : t.slice(0, sp);
    const rest = sp < 0 ? '' : t.slice(sp).trim();
    lines.push({ number: i + 1, command, rest, args: rest ? rest.split(/[ \t]+/) : [] });
  });
  // Pair the repeat blocks.
  const open = [];
  for (let i = 0; i < lines.length; i++) {
    if (lines[i].command === 'repeat') open.push(i);
    else if (lines[i].command === 'end') {
      if (!open.length) throw new Error(`line ${lines[i].number}: end without a repeat`);
      const j = open.pop();
      lines[i].jump = j;
      lines[j].jump = i;
    }
  }
  if (open.length) throw new Error(`line ${lines[open.pop()].number}: repeat without its end`);
  return lines;
}

class Life {
  constructor({ url, profile, seed = 1, clock, width = 720, height = 1280, log }) {
    Object.assign(this, { url, profile, seed, clock, width, height, life: 0 });
    this.log = log || ((type, text) => { if (type === 'error' || type === 'pageerror') process.stderr.write(`[page] ${text}\n`); });
  }

  address() {
    return `${this.url}?mode=script&seed=${this.seed}&life=${this.life}&clock=${this.clock}&size=${this.width}x${this.height}`;
  }

  async start() {
    this.browser = await browser.launch(this.profile, { width: this.width, height: this.height });
    const { page, ready } = await browser.open(this.browser, this.address(), this.log);
    this.page = page;
    this.take(ready);
    return ready;
  }

  take(reply) {
    if (reply.startsWith('ok ')) this.clock = Number(reply.slice(3).split(' ')[0]);
  }

  async command(line) {
    const { reply, output } = await this.page.evaluate((l) => window.tb.command(l), line);
    this.take(reply);
    return { reply, output };
  }

  // What a player's swipe-away leaves: the page's own stores that had landed.
  // The harness waits for the transactions the page began to land (as a
  // player takes longer than that to close a tab) and copies nothing itself.
  async restart({ settle = true } = {}) {
    if (settle) await this.page.evaluate(() => window.tb.settled());
    await browser.kill(this.browser);
    this.life++;
    return this.start();
  }

  // Plays lines of script text ("tap-text HEROES", "restart"); a failing one throws.
  async play(lines) {
    for (const text of lines) {
      const [command, ...args] = text.split(' ');
      if (command === 'restart') {
        await this.restart();
        continue;
      }
      const { reply } = await this.command({ command, args, rest: args.join(' ') });
      if (!reply.startsWith('ok')) throw new Error(`${text}: ${reply}`);
    }
  }

  async stop() {
    if (this.browser) await browser.kill(this.browser);
  }
}

// Runs a script; resolves to {status, commands, checks, message}.
async function run(file, options, out = (line) => process.stdout.write(line + '\n')) {
  const lines = parse(fs.readFileSync(file, 'utf8'));
  const life = new Life(options);
  let commands = 0, checks = 0;
  const fail = (status, line, message) => ({ status, commands, checks, message: `${file}:${line.number}: ${message}` });
  try {
    let ready = await life.start();
    if (!ready.startsWith('ok')) return fail(1, { number: 0 }, ready);
    const loops = [];
    for (let i = 0; i < lines.length; i++) {
      const l = lines[i];
      if (l.command === 'quit') break;
      if (l.command === 'repeat') {
        const n = Number(l.args[0]);
        if (n === 0) i = l.jump;
        else loops.push([i, n]);
        continue;
      }
      if (l.command === 'end') {
        const top = loops[loops.length - 1];
        if (--top[1] > 0) i = top[0];
        else loops.pop();
        continue;
      }
      commands++;
      if (l.command === 'restart') {
        ready = await life.restart();
        if (!ready.startsWith('ok')) return fail(1, l, ready);
        continue;
      }
      if (l.command === 'fixture' && l.args.length === 1) {
        // The page has no view of the script's folder: the file goes to where the game looks for it.
        const beside = path.join(path.dirname(file), l.args[0]);
        if (fs.existsSync(beside)) await life.page.evaluate((n, t) => window.tb.putScriptFile(n, t), l.args[0], fs.readFileSync(beside, 'utf8'));
      }
      const { reply, output } = await life.command({ command: l.command, args: l.args, rest: l.rest });
      for (const o of output) out(o);
      if (!reply.startsWith('ok')) {
        const m = /^fail (\d+) (.*)$/.exec(reply) || [null, '1', reply];
        return fail(Number(m[1]), l, m[2]);
      }
      if (l.command === 'expect') checks++;
    }
    return { status: 0, commands, checks, message: `${file}: passed: ${commands} commands, ${checks} checks` };
  } catch (e) {
    return { status: 1, commands, checks, message: `${file}: ${e.stack || e}` };
  } finally {
    await life.stop();
  }
}

module.exports = { parse, run, Life };
