// What the browser tests share: starting Chromium, waiting for the game's log lines, and
// reading the save as the game sees it and as IndexedDB holds it.
const { chromium } = require('playwright-core');

const quietChromium = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                       '--no-first-run', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// Chromium's sandbox refuses to run as root; anyone else keeps it.
function launch(options = {}) {
  const args = quietChromium.concat(options.args || []);
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', ...options, args });
}

// Collects the page's console lines; wait(pattern) resolves with the first line (from `from` on)
// that matches, or fails after the timeout with every line seen.
function logOf(page) {
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  page.on('pageerror', e => lines.push('page error: ' + e.message));
  return {
    lines,
    mark: () => lines.length,
    find: (pattern, from = 0) => lines.slice(from).find(l => pattern.test(l)),
    async wait(pattern, timeoutMs, from = 0) {
      const started = Date.now();
      for (;;) {
        const hit = lines.slice(from).find(l => pattern.test(l));
        if (hit) return hit;
        if (Date.now() - started > timeoutMs)
          throw new Error(`no line like ${pattern} within ${timeoutMs} ms:\n` + lines.slice(from).slice(-40).join('\n'));
        await page.waitForTimeout(50);
      }
    },
  };
}

// The save file in the page's memory and in IndexedDB (emscripten's IDBFS layout: one object
// store, a record per path), as base64, with IndexedDB's time stamp.
async function saves(page) {
  return page.evaluate(async () => {
    const path = '/data/save.config';
    const toBase64 = contents => {
      const bytes = ArrayBuffer.isView(contents) ? new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)
                                                 : new Uint8Array(contents);
      let text = '';
      for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return btoa(text);
    };
    let memory = null;
    try { memory = toBase64(FS.readFile(path)); } catch (e) {}
    const stored = await new Promise(done => {
      const open = indexedDB.open('/data');
      open.onerror = () => done(null);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
        get.onsuccess = () => { db.close(); done(get.result || null); };
        get.onerror = () => { db.close(); done(null); };
      };
    });
    return {
      memory,
      stored: stored ? toBase64(stored.contents) : null,
      storedAt: stored ? new Date(stored.timestamp).getTime() : 0,
    };
  });
}

// Waits until IndexedDB holds what the game last wrote; the milliseconds it took.
async function waitStored(page, timeoutMs) {
  const started = Date.now();
  for (;;) {
    const s = await saves(page);
    if (s.memory && s.memory === s.stored) return Date.now() - started;
    if (Date.now() - started > timeoutMs) throw new Error(`IndexedDB did not hold the save within ${timeoutMs} ms`);
    await page.waitForTimeout(25);
  }
}

// The tab going to the background as a phone does it: the page sees visibilitychange to hidden.
async function hide(page, hidden = true) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = { launch, logOf, saves, waitStored, hide, check };
