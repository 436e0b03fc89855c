// Browser figures of the page as a phone at 390x844 CSS pixels and DPR 3 meets it, on Chromium's
// software renderer: the bytes sent and the time until the game answers taps at 10 Mbit/s with
// 40 ms latency (with the moments on the way: files in, launch, first frame, first race), and
// frame times (median, 90th percentile) in the first race and in the garage under a window's dim
// overlay. Prints one JSON object.
// Usage: node frames.js URL GARAGE_SAVE   (GARAGE_SAVE: a save past the first race)
const fs = require('fs');
const path = require('path');
const { launch, logOf } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'page'));

const [url, garageSave] = process.argv.slice(2);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Frame intervals over `count` animation frames, with the pixel ratio the page settled on.
async function frames(page, count) {
  return page.evaluate(n => new Promise(done => {
    const times = [];
    let last = 0;
    function tick(now) {
      if (last) times.push(now - last);
      last = now;
      if (times.length < n) requestAnimationFrame(tick);
      else {
        times.sort((a, b) => a - b);
        done({ median: times[Math.floor(n / 2)], p90: times[Math.floor(n * 0.9)], pixelRatio: Module.pixelRatio,
               canvas: canvas.width + 'x' + canvas.height });
      }
    }
    requestAnimationFrame(tick);
  }), count);
}

async function download(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
  let bytes = 0;
  cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
  const log = logOf(page);
  // Where the wait goes: the moments the game's log names, from the start of the navigation.
  const moments = {};
  const marks = { launch: /procedure: ProcedureLaunch/, firstFrame: /first frame presented/,
                  firstRace: /procedure: ProcedureFirstRace/ };
  const started = Date.now();
  page.on('console', m => {
    for (const key in marks) if (!(key in moments) && marks[key].test(m.text())) moments[key] = Date.now() - started;
  });
  await page.goto(url);
  await log.wait(/loading screen closed/, 120000);
  const interactiveMs = Date.now() - started;
  // The last of the game's files in, by the page's own clock (its navigation started with ours).
  moments.files = await page.evaluate(() => Math.round(Math.max(...performance.getEntriesByType('resource')
    .filter(e => /gearyard\.[0-9a-f]+\.(js|wasm|data)$/.test(e.name)).map(e => e.responseEnd))));
  await context.close();
  return { transferBytes: bytes, interactiveMs, interactiveBreakdownMs: moments };
}

async function race(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = logOf(page);
  await page.goto(url);
  await log.wait(/procedure: ProcedureFirstRace/, 60000);
  await log.wait(/loading screen closed/, 60000);
  await page.waitForTimeout(1500);
  const result = await frames(page, 240);
  await context.close();
  return result;
}

async function garage(browser) {
  const context = await browser.newContext(phone);
  // Two hours after the save: the garage opens under the offline earnings window and its dim.
  await context.addInitScript(seed => {
    localStorage.setItem('gearyard-save', JSON.stringify({ time: Date.now(), data: seed }));
    const now = Date.now.bind(Date);
    Date.now = () => now() + 2 * 3600 * 1000;
  }, fs.readFileSync(garageSave).toString('base64'));
  const page = await context.newPage();
  const log = logOf(page);
  await page.goto(url);
  await log.wait(/garage: open/, 60000);
  const overlay = await log.wait(/offline: away/, 10000).catch(() => null);
  await page.waitForTimeout(1500);
  const result = await frames(page, 240);
  result.overlay = overlay ? 'offline earnings window' : null;
  await context.close();
  return result;
}

(async () => {
  const browser = await launch();
  try {
    const figures = { ...(await download(browser)), race: await race(browser), garage: await garage(browser) };
    console.log(JSON.stringify(figures));
  } finally {
    await browser.close();
  }
})().catch(e => {
  console.error('web frames: ' + e.message);
  process.exit(1);
});
