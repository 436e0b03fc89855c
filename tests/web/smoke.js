// Browser smoke test of the web build: headless Chromium loads the page from a loopback server,
// the game must reach its first procedure and draw a picture, and a reload must find the save.
// Usage: node smoke.js URL SCREENSHOT.png
const { launch, hide } = require('./page');

const [url, shot] = process.argv.slice(2);
const procedure = /procedure: (ProcedureFirstRace|ProcedureMerge)/;

async function open(page) {
  const lines = [];
  const listener = m => lines.push(m.text());
  page.on('console', listener);
  const started = Date.now();
  await page.goto(url);
  while (!lines.some(l => procedure.test(l))) {
    if (Date.now() - started > 60000) throw new Error('the game did not start:\n' + lines.join('\n'));
    await page.waitForTimeout(100);
  }
  const firstProcedureMs = Date.now() - started;
  page.off('console', listener);
  return { lines, firstProcedureMs };
}

// Distinct colours in a screenshot, counted by the page itself.
async function colours(page, png) {
  return page.evaluate(async b64 => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

(async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true });
    const page = await context.newPage();
    page.on('pageerror', e => console.log('page error: ' + e.message));
    const first = await open(page);
    await page.waitForFunction(() => document.body.dataset.saved, null, { timeout: 60000 });
    await page.waitForTimeout(1500);
    const png = await page.screenshot({ path: shot });
    const shown = await colours(page, png);
    if (shown < 50) throw new Error('the screenshot looks blank: ' + shown + ' colours');

    // Frame times over two seconds of the running game.
    const frames = await page.evaluate(() => new Promise(done => {
      const times = [];
      let last = performance.now();
      function tick(now) {
        times.push(now - last);
        last = now;
        if (times.length < 120) requestAnimationFrame(tick); else done(times);
      }
      requestAnimationFrame(tick);
    }));
    frames.sort((a, b) => a - b);

    // The player leaves: hiding the tab saves and copies the data folder, then the page reloads.
    const copied = await page.evaluate(() => document.body.dataset.saved);
    await hide(page);
    await page.waitForFunction(before => document.body.dataset.saved !== before, copied, { timeout: 10000 });
    await page.reload();
    const second = await open(page);
    const analytics = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/data/analytics.jsonl')));
    const logins = (analytics.match(/"service":"app-events","event":"Login"/g) || []).length;
    const signIns = (analytics.match(/"service":"app-events","event":"Res"/g) || []).length;
    if (logins !== 2 || signIns !== 1)
      throw new Error('the reload did not find the saved game: ' + signIns + ' sign-ins, ' + logins + ' logins');
    console.log(`web smoke: first procedure after ${first.firstProcedureMs} ms, after reload ${second.firstProcedureMs} ms; ` +
                `median frame ${frames[60].toFixed(1)} ms, 90th ${frames[108].toFixed(1)} ms; ${shown} colours on screen`);
  } finally {
    await browser.close();
  }
})().catch(e => {
  console.error('web smoke: ' + e.message);
  process.exit(1);
});
