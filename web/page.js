// The page around the game's WebAssembly: the canvas the renderer draws on,
// the browser's audio, the saves in IndexedDB, the finger, and the small
// functions (window.tb) through which the tests and the save buttons reach
// the game.
'use strict';

// ------------------------------------------------------------ saves
// The data folder lives in memory while the page runs. After every call that
// ran the game (a frame, a touch, a script command) and when the page is
// hidden, what was written since the last copy is read in that one step,
// with no frame in between, and stored in one IndexedDB transaction: a kill
// of the browser keeps the folder of one instant, before or after a change.
// Files are stored in chunks (the database's log grows by appends), and a
// copy takes only the chunks written since the last one.
const CHUNK = 64 * 1024;
const chunkKey = (rel, i) => rel + '\u0000' + i;

class Saves {
  constructor(name) {
    this.name = name;
    this.dirty = new Map();  // path -> Set of chunk numbers, or 'all'
    this.stored = new Map();  // rel -> chunks stored
    this.pending = 0;
    this.failures = 0;
    this.costs = [];  // ms of each copy on the main thread
  }

  async open() {
    this.db = await new Promise((resolve, reject) => {
      const req = indexedDB.open(this.name, 2);
      req.onupgradeneeded = () => {
        if (req.result.objectStoreNames.contains('files')) req.result.deleteObjectStore('files');
        req.result.createObjectStore('files');
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const records = await new Promise((resolve, reject) => {
      const out = new Map();
      const tx = this.db.transaction('files', 'readonly');
      const req = tx.objectStore('files').openCursor();
      req.onsuccess = () => {
        const cursor = req.result;
        if (!cursor) return;
        out.set(cursor.key, cursor.value);
        cursor.continue();
      };
      tx.oncomplete = () => resolve(out);
      tx.onerror = () => reject(tx.error);
    });
    // A file is its size record and its chunks; a chunk missing makes it unusable, never half read.
    const files = new Map();
    for (const [key, value] of records) {
      if (key.includes('\u0000') || typeof value !== 'object' || value === null || !('size' in value)) continue;
      const data = new Uint8Array(value.size);
      let whole = true;
      for (let i = 0; i * CHUNK < value.size; i++) {
        const chunk = records.get(chunkKey(key, i));
        if (!ArrayBuffer.isView(chunk)) { whole = false; break; }
        const bytes = new Uint8Array(chunk.buffer, chunk.byteOffset, chunk.byteLength);
        data.set(bytes.subarray(0, Math.min(CHUNK, value.size - i * CHUNK)), i * CHUNK);
      }
      if (!whole) {
        console.error('tapbattle: the stored ' + key + ' lacks a part; it is left out');
        continue;
      }
      files.set(key, data);
      this.stored.set(key, value.chunks);
    }
    return files;
  }

  // Puts the stored files into the folder and starts noting every write under it.
  mount(FS, root, files) {
    this.FS = FS;
    this.root = root;
    FS.mkdirTree(root);
    for (const [rel, data] of files) {
      const path = root + '/' + rel;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, data);
    }
    const mine = (path) => typeof path === 'string' && path.startsWith(root + '/');
    const all = (path) => { if (mine(path)) this.dirty.set(path, 'all'); };
    const wrap = (name, before) => {
      const original = FS[name];
      FS[name] = function (...args) {
        before(...args);
        return original.apply(FS, args);
      };
    };
    wrap('write', (stream, buffer, offset, length, position) => {
      if (!mine(stream.path) || length <= 0) return;
      let marks = this.dirty.get(stream.path);
      if (marks === 'all') return;
      if (!marks) this.dirty.set(stream.path, (marks = new Set()));
      const at = typeof position === 'number' ? position
        : (stream.flags & 1024 /* O_APPEND */ ? stream.node.usedBytes : stream.position);
      for (let i = Math.floor(at / CHUNK); i <= Math.floor((at + length - 1) / CHUNK); i++) marks.add(i);
    });
    wrap('rename', (from, to) => { all(from); all(to); });
    wrap('unlink', all);
    wrap('truncate', (path) => all(typeof path === 'string' ? path : FS.getPath(path)));
  }

  files(dir, out = []) {
    for (const name of this.FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (this.FS.isDir(this.FS.stat(path).mode)) this.files(path, out);
      else out.push(path);
    }
    return out;
  }

  sync() {
    if (this.dirty.size === 0 || !this.db) return false;
    const started = performance.now();
    const puts = [], deletes = [], counts = [];
    for (const [path, marks] of this.dirty) {
      // The database's shared-memory index is rebuilt from its log at every open.
      if (path.endsWith('-shm')) continue;
      const rel = path.substring(this.root.length + 1);
      const had = this.stored.get(rel) || 0;
      let node = null;
      try {
        node = this.FS.lookupPath(path).node;
      } catch (e) { /* gone */ }
      if (node && this.FS.isDir(node.mode)) {
        for (const inner of this.files(path)) this.dirty.set(inner, 'all');
        continue;
      }
      if (!node) {
        deletes.push(rel);
        for (let i = 0; i < had; i++) deletes.push(chunkKey(rel, i));
        counts.push([rel, 0]);
        continue;
      }
      // The in-memory file system keeps some files' bytes as a signed or plain array.
      const size = node.usedBytes, raw = node.contents || [];
      const bytes = ArrayBuffer.isView(raw) ? new Uint8Array(raw.buffer, raw.byteOffset, raw.byteLength) : Uint8Array.from(raw);
      const chunks = Math.ceil(size / CHUNK);
      puts.push([{ size, chunks }, rel]);
      for (let i = 0; i < chunks; i++) {
        // Chunks written, and the last one whenever the size changed.
        if (marks !== 'all' && !marks.has(i) && i < had - 1) continue;
        puts.push([bytes.slice(i * CHUNK, Math.min(size, (i + 1) * CHUNK)), chunkKey(rel, i)]);
      }
      for (let i = chunks; i < had; i++) deletes.push(chunkKey(rel, i));
      counts.push([rel, chunks]);
    }
    this.dirty.clear();
    if (puts.length === 0 && deletes.length === 0) return false;
    const tx = this.db.transaction('files', 'readwrite', { durability: 'strict' });
    const store = tx.objectStore('files');
    for (const [value, key] of puts) store.put(value, key);
    for (const key of deletes) store.delete(key);
    const before = counts.map(([rel]) => [rel, this.stored.get(rel) || 0]);
    for (const [rel, n] of counts) {
      if (n) this.stored.set(rel, n);
      else this.stored.delete(rel);
    }
    this.pending++;
    tx.oncomplete = () => { this.pending--; };
    tx.onabort = () => {
      this.pending--;
      this.failures++;
      // Nothing of it landed: the same files go again, whole, with the next copy.
      for (const [rel, n] of before) {
        if (n) this.stored.set(rel, Math.max(n, this.stored.get(rel) || 0));
        this.dirty.set(this.root + '/' + rel, 'all');
      }
      console.error('tapbattle: the save could not be stored in the browser:', tx.error);
    };
    this.costs.push(performance.now() - started);
    if (this.costs.length > 10000) this.costs.splice(0, 5000);
    return true;
  }

  // Resolves once every transaction begun so far has landed or failed.
  settled() {
    return new Promise((resolve) => {
      const poll = () => (this.pending === 0 ? resolve() : setTimeout(poll, 2));
      poll();
    });
  }
}

// ------------------------------------------------------------ canvas
class Canvas2D {
  constructor(canvas, module) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.module = module;
    this.files = new Map();  // id -> {image} | {font} | {loading}
    this.tints = new Map();
    this.copies = new Map();
    this.loading = 0;
    this.clips = 0;
    this.state = {};
    this.frames = 0;
    this.firstFrameAt = 0;
  }

  file(id, path, premultiplied) {
    const entry = { loading: true };
    this.files.set(id, entry);
    let bytes;
    try {
      bytes = this.module.FS.readFile(path);
    } catch (e) {
      entry.missing = true;
      console.error('tapbattle: no file ' + path);
      return;
    }
    this.loading++;
    const done = () => { entry.loading = false; this.loading--; };
    if (/\.(ttf|otf)$/i.test(path)) {
      const face = new FontFace('tbfont' + id, bytes);
      face.load().then((f) => { document.fonts.add(f); entry.font = 'tbfont' + id; }, (e) => console.error(path, e))
        .finally(done);
      return;
    }
    const type = /\.jpe?g$/i.test(path) ? 'image/jpeg' : 'image/png';
    createImageBitmap(new Blob([bytes], { type }), premultiplied ? { premultiplyAlpha: 'none' } : {})
      .then((image) => { entry.image = premultiplied ? this.unpremultiplied(image) : image; }, (e) => console.error(path, e))
      .finally(done);
  }

  // Setting a font or a colour makes the canvas parse its text: only changes are set.
  set(key, value) {
    if (this.state[key] !== value) {
      this.ctx[key] = value;
      this.state[key] = value;
    }
  }

  // An image whose file holds colours already multiplied by their alpha, with
  // the colours divided back, as the canvas multiplies them when it draws.
  unpremultiplied(image) {
    const c = new OffscreenCanvas(image.width, image.height);
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0);
    const data = t.getImageData(0, 0, image.width, image.height);
    const p = data.data;
    for (let i = 0; i < p.length; i += 4) {
      const a = p[i + 3];
      if (a === 0 || a === 255) continue;
      p[i] = Math.min(255, Math.round(p[i] * 255 / a));
      p[i + 1] = Math.min(255, Math.round(p[i + 1] * 255 / a));
      p[i + 2] = Math.min(255, Math.round(p[i + 2] * 255 / a));
    }
    t.putImageData(data, 0, 0);
    return c;
  }

  begin(width, height, r, g, b) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const ctx = this.ctx;
    while (this.clips > 0) { ctx.restore(); this.clips--; }
    this.state = {};
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.set('globalAlpha', 1);
    this.set('globalCompositeOperation', 'source-over');
    this.set('fillStyle', `rgb(${r},${g},${b})`);
    ctx.fillRect(0, 0, width, height);
  }

  end() {
    if (this.frames++ === 0) this.firstFrameAt = performance.now();
  }

  // The image tinted by a colour (multiplied in), kept for later frames. The
  // colours are multiplied on an opaque copy and the image's alpha put back
  // after: a multiply over a half-transparent pixel would mix in the tint.
  tinted(id, image, r, g, b, colours = this.opaque(id, image, false)) {
    const key = colours.tbKey + id + ':' + r + ':' + g + ':' + b;
    let c = this.tints.get(key);
    if (c) return c;
    c = new OffscreenCanvas(image.width, image.height);
    const t = c.getContext('2d');
    t.drawImage(colours, 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = `rgb(${r},${g},${b})`;
    t.fillRect(0, 0, image.width, image.height);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(image, 0, 0);
    if (this.tints.size > 2000) this.tints.clear();
    this.tints.set(key, c);
    return c;
  }

  // The image's colours with full alpha, inverted or not (the inverse is the
  // dark colour's share of each pixel), made once an image.
  opaque(id, image, inverse) {
    const entry = this.files.get(id);
    const name = inverse ? 'inverse' : 'opaque';
    if (entry[name]) return entry[name];
    const c = new OffscreenCanvas(image.width, image.height);
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0);
    const data = t.getImageData(0, 0, image.width, image.height);
    const p = data.data;
    const flip = inverse ? 255 : 0;
    for (let i = 0; i < p.length; i += 4) {
      p[i] ^= flip;
      p[i + 1] ^= flip;
      p[i + 2] ^= flip;
      p[i + 3] = 255;
    }
    t.putImageData(data, 0, 0);
    c.tbKey = name;
    entry[name] = c;
    return c;
  }

  // A part of an image at another size, kept for later frames.
  scaled(id, source, sx, sy, sw, sh, dw, dh, r, g, b) {
    const key = [id, sx, sy, sw, sh, dw, dh, r, g, b].join(':');
    let c = this.copies.get(key);
    if (c) return c;
    c = new OffscreenCanvas(dw, dh);
    const t = c.getContext('2d');
    t.imageSmoothingQuality = 'high';
    t.drawImage(source, sx, sy, sw, sh, 0, 0, dw, dh);
    if (this.copies.size > 3000) this.copies.clear();
    this.copies.set(key, c);
    return c;
  }

  image(id, sx, sy, sw, sh, w, h, a, b, c, d, e, f, r, g, bl, alpha, flags) {
    const entry = this.files.get(id);
    if (!entry || !entry.image) return;
    const image = entry.image;
    if (sw <= 0 || sh <= 0) { sx = 0; sy = 0; sw = image.width; sh = image.height; }
    const ctx = this.ctx;
    this.set('globalAlpha', alpha / 255);
    this.set('globalCompositeOperation', flags & 4 ? 'lighter' : 'source-over');
    const source = r === 255 && g === 255 && bl === 255 ? image : this.tinted(id, image, r, g, bl);
    // Local space is y up with the image's top row at y = h: the image's top
    // left corner lands at (c h + e, d h + f), its axes along (a, b) and (-c, -d).
    if (b === 0 && c === 0 && a > 0 && d < 0 && !(flags & 3)) {
      // Upright and unmirrored (most of the screen): drawn unscaled from a copy
      // made at its size, as a software canvas scales and filters slowly.
      const dw = Math.round(a * w), dh = Math.round(-d * h);
      if (dw <= 0 || dh <= 0) return;
      const x = Math.round(e), y = Math.round(d * h + f);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (dw === sw && dh === sh) ctx.drawImage(source, sx, sy, sw, sh, x, y, dw, dh);
      else ctx.drawImage(this.scaled(id, source, sx, sy, sw, sh, dw, dh, r, g, bl), x, y);
      return;
    }
    ctx.setTransform(a, b, c, d, e, f);
    ctx.transform(1, 0, 0, -1, 0, h);
    if (flags & 1) ctx.transform(-1, 0, 0, 1, w, 0);
    if (flags & 2) ctx.transform(1, 0, 0, -1, 0, h);
    ctx.drawImage(source, sx, sy, sw, sh, 0, 0, w, h);
  }

  // Triangles cut from one image (skeleton meshes): each drawn as the image
  // under the affine map that takes its three image points to its three
  // corners, clipped to the triangle. `v` holds x, y (canvas pixels), u, v
  // (image pixels), r, g, b, a per corner; `ix` three corners a triangle.
  // A triangle takes the colour of its first corner (the canvas cannot blend
  // colours across a triangle). With a dark colour (the two-colour tint:
  // colour = image x light + (1 - image) x dark) the triangle is drawn twice,
  // as the window does: the inverted image tinted by the dark colour covers,
  // then the image tinted by the light colour adds on top, both through the
  // image's alpha.
  triangles(id, v, ix, additive, dark) {
    const entry = this.files.get(id);
    if (!entry || !entry.image) return;
    const ctx = this.ctx;
    this.state = {};
    ctx.globalCompositeOperation = additive ? 'lighter' : 'source-over';
    // A black dark colour adds nothing: the plain drawing is the same picture.
    const darkTint = dark && (dark[0] || dark[1] || dark[2])
      ? this.tinted(id, entry.image, dark[0], dark[1], dark[2], this.opaque(id, entry.image, true)) : null;
    for (let t = 0; t + 2 < ix.length; t += 3) {
      const [p, q, w] = [ix[t] * 8, ix[t + 1] * 8, ix[t + 2] * 8];
      const x0 = v[p], y0 = v[p + 1], x1 = v[q], y1 = v[q + 1], x2 = v[w], y2 = v[w + 1];
      const u0 = v[p + 2], w0 = v[p + 3], u1 = v[q + 2], w1 = v[q + 3], u2 = v[w + 2], w2 = v[w + 3];
      const det = (u1 - u0) * (w2 - w0) - (u2 - u0) * (w1 - w0);
      if (Math.abs(det) < 1e-9) continue;
      // The map (u, w) -> (x, y): x = a u + c w + e, y = b u + d w + f.
      const a = ((x1 - x0) * (w2 - w0) - (x2 - x0) * (w1 - w0)) / det;
      const c = ((x2 - x0) * (u1 - u0) - (x1 - x0) * (u2 - u0)) / det;
      const b = ((y1 - y0) * (w2 - w0) - (y2 - y0) * (w1 - w0)) / det;
      const d = ((y2 - y0) * (u1 - u0) - (y1 - y0) * (u2 - u0)) / det;
      const e = x0 - a * u0 - c * w0, f = y0 - b * u0 - d * w0;
      const r = v[p + 4], g = v[p + 5], bl = v[p + 6], alpha = v[p + 7];
      if (alpha <= 0) continue;
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      ctx.lineTo(x2, y2);
      ctx.closePath();
      ctx.clip();
      ctx.setTransform(a, b, c, d, e, f);
      ctx.globalAlpha = alpha / 255;
      if (darkTint) {
        ctx.drawImage(darkTint, 0, 0);
        ctx.globalCompositeOperation = 'lighter';
      }
      const source = r === 255 && g === 255 && bl === 255 ? entry.image : this.tinted(id, entry.image, r, g, bl);
      ctx.drawImage(source, 0, 0);
      ctx.restore();
    }
    this.state = {};
  }

  textStyle(outline, or, og, ob, oa, shadow, dx, dy, sr, sg, sb, sa) {
    this.style = { outline, stroke: `rgba(${or},${og},${ob},${oa / 255})`, shadow, dx, dy,
      shade: `rgba(${sr},${sg},${sb},${sa / 255})` };
  }

  text(font, size, bold, line, x, y, a, b, c, d, e, f, r, g, bl, alpha) {
    const entry = this.files.get(font);
    const ctx = this.ctx;
    ctx.setTransform(a, b, c, d, e, f);
    ctx.transform(1, 0, 0, -1, x, y);  // from the baseline, y down as the canvas writes
    this.set('globalAlpha', alpha / 255);
    this.set('globalCompositeOperation', 'source-over');
    this.set('fillStyle', `rgb(${r},${g},${bl})`);
    this.set('textBaseline', 'alphabetic');
    this.set('textAlign', 'left');
    this.set('font', `${bold ? 'bold ' : ''}${size}px ${entry && entry.font ? entry.font : 'sans-serif'}`);
    const st = this.style;
    if (st && st.shadow) {  // under the rest, moved by its offset (y up in the text's space)
      this.set('fillStyle', st.shade);
      ctx.fillText(line, st.dx, -st.dy);
      this.set('fillStyle', `rgb(${r},${g},${bl})`);
    }
    if (st && st.outline > 0) {  // a ring round every glyph, under the fill
      this.set('strokeStyle', st.stroke);
      this.set('lineWidth', st.outline * 2);
      this.set('lineJoin', 'round');
      ctx.strokeText(line, 0, 0);
    }
    ctx.fillText(line, 0, 0);
  }

  rect(x, y, w, h, a, b, c, d, e, f, r, g, bl, alpha) {
    const ctx = this.ctx;
    ctx.setTransform(a, b, c, d, e, f);
    this.set('globalAlpha', 1);
    this.set('globalCompositeOperation', 'source-over');
    this.set('fillStyle', `rgba(${r},${g},${bl},${alpha / 255})`);
    ctx.fillRect(x, y, w, h);
  }

  clip(x, y, w, h) {
    const ctx = this.ctx;
    ctx.save();
    this.clips++;
    this.state = {};
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, Math.max(0, w), Math.max(0, h));
    ctx.clip();
  }

  unclip() {
    if (this.clips === 0) return;
    this.ctx.restore();
    this.clips--;
    this.state = {};  // what the restore brought back is not known here
  }
}

// ------------------------------------------------------------ audio
// Browsers let a page make sound only after the player's first gesture: until
// then the music asked for waits and effects are dropped.
class GameAudio {
  constructor(module) {
    this.module = module;
    this.urls = new Map();
    this.unlocked = false;
    this.track = null;
    this.trackVolume = 1;
    this.effectsVolume = 1;
    this.effects = new Map();  // id -> element
  }

  url(file) {
    let u = this.urls.get(file);
    if (!u) {
      const bytes = this.module.FS.readFile(file);
      u = URL.createObjectURL(new Blob([bytes], { type: 'audio/mpeg' }));
      this.urls.set(file, u);
    }
    return u;
  }

  // What plays now, for tests: {unlocked, music: {playing, volume}, effects}.
  state() {
    const t = this.track;
    return { unlocked: this.unlocked, effects: this.effects.size,
      music: t ? { playing: !t.element.paused, volume: t.element.volume } : null };
  }

  unlock() {
    if (this.unlocked) return;
    this.unlocked = true;
    if (this.track && this.track.wanted) this.track.element.play().catch(() => {});
  }

  call(op, file, loop, volume, id) {
    try {
      this[op](file, loop, volume, id);
    } catch (e) {
      console.error('tapbattle: sound ' + op + ' ' + file + ': ' + e);
    }
  }

  music(file, loop, volume) {
    this.stopMusic();
    const element = new Audio(this.url(file));
    element.loop = loop;
    element.volume = Math.max(0, Math.min(1, volume));
    this.track = { element, wanted: true };
    if (this.unlocked) element.play().catch(() => {});
  }
  stopMusic() {
    if (!this.track) return;
    this.track.element.pause();
    this.track = null;
  }
  pauseMusic() { if (this.track) { this.track.wanted = false; this.track.element.pause(); } }
  resumeMusic() {
    if (!this.track) return;
    this.track.wanted = true;
    if (this.unlocked) this.track.element.play().catch(() => {});
  }
  musicVolume(file, loop, volume) {
    this.trackVolume = volume;
    if (this.track) this.track.element.volume = Math.max(0, Math.min(1, volume));
  }
  effect(file, loop, volume, id) {
    if (!this.unlocked || volume <= 0) return;
    const element = new Audio(this.url(file));
    element.loop = loop;
    element.volume = Math.max(0, Math.min(1, volume));
    this.effects.set(id, element);
    element.onended = () => this.effects.delete(id);
    element.play().catch(() => {});
  }
  stopEffect(file, loop, volume, id) {
    const element = this.effects.get(id);
    if (element) { element.pause(); this.effects.delete(id); }
  }
  stopAllEffects() { for (const id of [...this.effects.keys()]) this.stopEffect('', false, 0, id); }
  pauseAllEffects() { for (const e of this.effects.values()) e.pause(); }
  resumeAllEffects() { for (const e of this.effects.values()) e.play().catch(() => {}); }
  effectsVolume(file, loop, volume) {
    for (const e of this.effects.values()) e.volume = Math.max(0, Math.min(1, volume));
  }
}

// ------------------------------------------------------------ start-up
function pageSize(params) {
  const m = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  if (m) {
    const w = Number(m[1]), h = Number(m[2]);
    if (w >= 64 && w <= 8192 && h >= 64 && h <= 8192) return [w, h];
  }
  return [720, 1280];
}

async function startPage() {
  const params = new URLSearchParams(location.search);
  const mode = params.get('mode') === 'script' ? 'script' : 'play';
  const [width, height] = pageSize(params);
  const canvas = document.getElementById('game');
  canvas.width = width;
  canvas.height = height;
  canvas.style.aspectRatio = `${width} / ${height}`;
  const output = [];
  // The player's save is "tapbattle". Scripted lives (tests) keep to a
  // store of their own unless the address names one.
  const named = /^[A-Za-z0-9_-]{1,40}$/.test(params.get('save') || '') ? params.get('save') : null;
  const saveName = named || (mode === 'play' ? 'tapbattle' : 'tapbattle-script');
  const settings = {
    canvas,
    print: (line) => { if (mode === 'script') output.push(line); else console.log(line); },
    printErr: (line) => console.error(line),
  };
  // The program loads while the save is read: neither waits for the other.
  const loading = createTapbattle(settings);
  // One page at a time plays the save: a second tab would store its own copy
  // of the folder over the first one's, chunk by chunk.
  const owner = await new Promise((resolve) => {
    if (!navigator.locks) return resolve(true);
    navigator.locks.request('tapbattle-save:' + saveName, { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;  // held while the page lives
    });
  });
  if (!owner) {
    document.getElementById('status').textContent = 'The game is open in another tab: play it there.';
    window.tb = { ready: 'fail 1 the game is open in another tab' };
    return;
  }
  const saves = new Saves(saveName);
  const stored = await saves.open();
  const marks = { stored: performance.now() };
  const module = await loading;
  marks.loaded = performance.now();
  module.tbCanvas = new Canvas2D(canvas, module);
  module.tbAudio = new GameAudio(module);
  saves.mount(module.FS, '/save', stored);
  const started = performance.now();

  const tb = {
    mode, saves, module,
    pendingSaves: () => saves.pending,
    settled: () => saves.settled(),
    loading: () => module.tbCanvas.loading,
    saveCosts: () => saves.costs.slice(),
    firstFrameMs: () => module.tbCanvas.firstFrameAt,  // ms since the navigation began
    startedMs: () => started,
    dump: () => JSON.parse(module.ccall('tb_dump', 'string', [], [])),
    audio: () => module.tbAudio.state(),
    message: (text, push) => {
      const ok = module.ccall('tb_message', 'number', ['string', 'number'], [text, push ? 1 : 0]);
      saves.sync();
      return ok === 1;
    },
  };
  window.tb = tb;

  if (mode === 'script') {
    const seed = Number(params.get('seed') || 1) >>> 0;
    const life = Number(params.get('life') || 0) | 0;
    const clock = Number(params.get('clock') || Math.floor(Date.now() / 1000));
    const first = module.ccall('tb_start_script', 'string',
      ['string', 'string', 'number', 'number', 'number', 'number', 'number'],
      ['/save', '/script/play.tbs', width, height, seed, life, clock]);
    // A file the script names beside itself (a saved game's SQL), put there by the harness.
    tb.putScriptFile = (name, text) => {
      if (!/^[A-Za-z0-9_.-]+(\/[A-Za-z0-9_.-]+)*$/.test(name) || name.split('/').includes('..')) return false;
      const file = '/script/' + name;
      module.FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
      module.FS.writeFile(file, text);
      return true;
    };
    saves.sync();
    tb.command = (line) => {
      output.length = 0;
      const reply = module.ccall('tb_command', 'string', ['string'], [JSON.stringify(line)]);
      saves.sync();
      return { reply, output: output.slice() };
    };
    tb.draw = () => module.ccall('tb_draw', null, [], []);
    tb.ready = first;
    return;
  }

  // A test's "later": the game's clock this many seconds ahead of the
  // system's, on a test's store only (the player's game keeps the real time).
  const offset = saveName === 'tapbattle' ? 0 : Number(params.get('clockOffset') || 0);
  if (!module.ccall('tb_start_play', 'number', ['string', 'number', 'number', 'number'],
    ['/save', width, height, Number.isFinite(offset) ? offset : 0])) {
    tb.ready = 'fail 1 the game did not start';
    document.getElementById('status').textContent = 'The game did not start (the console says why).';
    return;
  }
  saves.sync();
  marks.started = performance.now();
  tb.marks = marks;
  tb.ready = 'ok';

  // The finger: a touch or the mouse, in canvas pixels.
  const toCanvas = (e) => {
    const box = canvas.getBoundingClientRect();
    return [(e.clientX - box.left) * canvas.width / box.width, (e.clientY - box.top) * canvas.height / box.height];
  };
  const finger = (phase) => (e) => {
    e.preventDefault();
    if (phase === 0) {
      module.tbAudio.unlock();
      canvas.setPointerCapture(e.pointerId);
    }
    if (phase === 1 && e.buttons === 0 && e.pointerType === 'mouse') return;  // a mouse moving over, no button
    const [x, y] = toCanvas(e);
    module.ccall('tb_touch', null, ['number', 'number', 'number', 'number'], [phase, e.pointerId, x, y]);
    saves.sync();
  };
  canvas.addEventListener('pointerdown', finger(0));
  canvas.addEventListener('pointermove', finger(1));
  canvas.addEventListener('pointerup', finger(2));
  canvas.addEventListener('pointercancel', finger(3));

  // Hidden: the game's background (its stamps are written), stored at once.
  document.addEventListener('visibilitychange', () => {
    module.ccall('tb_visibility', null, ['number'], [document.hidden ? 1 : 0]);
    saves.sync();
  });
  window.addEventListener('pagehide', () => saves.sync());

  let last = performance.now();
  let running = true;
  const frame = (now) => {
    if (!running) return;
    const dt = (now - last) / 1000;
    last = now;
    module.ccall('tb_frame', null, ['number'], [dt]);
    saves.sync();
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);

  // The save as a file to keep or carry to another machine, and back.
  if (module._tb_export_save) {
    const bar = document.getElementById('bar');
    const button = (text, onClick) => {
      const b = document.createElement('button');
      b.textContent = text;
      b.addEventListener('click', onClick);
      bar.insertBefore(b, document.getElementById('status'));
      return b;
    };
    const status = (text) => { document.getElementById('status').textContent = text; };
    tb.exportSave = () => module.ccall('tb_export_save', 'string', [], []);
    // The game stops first, so nothing it writes lands between the import and the reload.
    tb.importSave = async (text) => {
      running = false;
      const reply = module.ccall('tb_import_save', 'string', ['string'], [text]);
      saves.sync();
      await saves.settled();
      if (reply === 'ok') {
        location.reload();
      } else {
        running = true;
        last = performance.now();
        requestAnimationFrame(frame);
      }
      return reply;
    };
    button('Download save', () => {
      const reply = tb.exportSave();
      if (!reply.startsWith('ok ')) return status('The save could not be exported: ' + reply.slice(5));
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([reply.slice(3)], { type: 'text/plain' }));
      a.download = 'tapbattle-save.txt';
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
      status('Save downloaded.');
    });
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.txt,text/plain';
    picker.style.display = 'none';
    picker.addEventListener('change', async () => {
      const file = picker.files[0];
      picker.value = '';
      if (!file) return;
      if (file.size > 64 * 1024 * 1024) return status('That file is too large to be a save.');
      const reply = await tb.importSave(await file.text());
      if (reply !== 'ok') status('The save was not loaded (yours is kept): ' + reply.slice(5));
    });
    bar.appendChild(picker);
    button('Load save', () => picker.click());
  }
}

startPage().catch((e) => {
  console.error('tapbattle: the page could not start:', e);
  window.tb = { ready: 'fail 1 ' + e };
});
