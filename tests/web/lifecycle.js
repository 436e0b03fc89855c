// The page's life on a phone, in headless Chromium: a save started from a played game (the node
// build's), then the tab is hidden (the leave time must reach IndexedDB within a second), its
// renderer is killed without another event, and the player comes back two hours later (the
// offline reward counts from the hide) or reloads at once (no reward). A save the game writes
// reaches IndexedDB within a second, and after its first load the page plays offline.
// Usage: node lifecycle.js URL SAVE_FILE
const fs = require('fs');
const { launch, logOf, saves, waitStored, hide, check } = require('./page');

const [url, seedSave] = process.argv.slice(2);
const interactive = /loading screen closed/;
const garage = /procedure: ProcedureMerge/;
const away = /offline: away (\d+) s/;
const results = [];

async function step(name, body) {
  const started = Date.now();
  console.log('web lifecycle: ' + name + ' ...');
  await body();
  results.push(`${name} (${Date.now() - started} ms)`);
}

(async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    // The first page starts from the played save, put where the page keeps its newest copy.
    await context.addInitScript(seed => {
      if (localStorage.getItem('gearyard-test-seeded')) return;
      localStorage.setItem('gearyard-test-seeded', '1');
      localStorage.setItem('gearyard-save', JSON.stringify({ time: Date.now(), data: seed }));
    }, fs.readFileSync(seedSave).toString('base64'));

    let page = await context.newPage();
    let log = logOf(page);
    await page.goto(url);
    await log.wait(garage, 60000);
    await log.wait(interactive, 60000);

    let hiddenAt = 0;
    await step('the leave time reaches IndexedDB within a second of the hide', async () => {
      const before = await saves(page);
      hiddenAt = Date.now();
      await hide(page);
      const tookMs = await waitStored(page, 1000);
      const after = await saves(page);
      check(after.stored !== before.stored, 'hiding the tab wrote no new save');
      check(after.storedAt >= hiddenAt - 1000, 'IndexedDB holds a save older than the hide');
      check(tookMs <= 1000, `the save took ${tookMs} ms to reach IndexedDB`);
    });

    await step('a killed hidden tab loses nothing: back two hours later, the reward counts from the hide', async () => {
      const cdp = await context.newCDPSession(page);
      // Page.crash answers only by the page going away.
      cdp.send('Page.crash').catch(() => {});
      await new Promise(done => { page.once('crash', done); setTimeout(done, 5000); });
      page.close().catch(() => {});
      page = await context.newPage();
      const shiftMs = 2 * 3600 * 1000;
      await page.addInitScript(shift => {
        const now = Date.now.bind(Date);
        Date.now = () => now() + shift;
      }, shiftMs);
      log = logOf(page);
      await page.goto(url);
      await log.wait(garage, 60000);
      const line = await log.wait(away, 30000);
      const seconds = Number(line.match(away)[1]);
      const expected = (Date.now() + shiftMs - hiddenAt) / 1000;
      check(Math.abs(seconds - expected) < 60, `away ${seconds} s, but the tab was hidden ${expected.toFixed(0)} s ago`);
    });

    await step('a reload at once pays no offline reward', async () => {
      const from = log.mark();
      await page.reload();
      await log.wait(garage, 60000, from);
      await log.wait(interactive, 60000, from);
      await page.waitForTimeout(3000);
      const line = log.find(away, from);
      check(!line, 'the reload was paid as an absence: ' + line);
    });

    await step('a save the game writes reaches IndexedDB within a second', async () => {
      const before = (await saves(page)).memory;
      const started = Date.now();
      while ((await saves(page)).memory === before) {
        check(Date.now() - started < 40000, 'the game wrote no save in 40 s');
        await page.waitForTimeout(20);
      }
      const tookMs = await waitStored(page, 1000);
      check(tookMs <= 1000, `the save took ${tookMs} ms to reach IndexedDB`);
    });

    await step('after its first load the page plays offline', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const from = log.mark();
      await context.setOffline(true);
      await page.reload();
      await log.wait(interactive, 60000, from);
      await context.setOffline(false);
    });
  } finally {
    await browser.close();
  }
  for (const r of results) console.log('web lifecycle: ' + r);
})().catch(e => {
  for (const r of results) console.log('web lifecycle: ' + r);
  console.error('web lifecycle: ' + e.message);
  process.exit(1);
});
