// Sound on a touch screen, in a headful Chromium (under a private X server) where the autoplay
// rules apply: the game's audio stays suspended until a tap, runs after one, is suspended while
// another tab is in front and runs again when the game's tab comes back.
// Usage: DISPLAY=:N node sound.js URL
const { launch, logOf, hide, check } = require('./page');

const url = process.argv[2];

async function audioStates(page) {
  return page.evaluate(() => audioContexts.map(c => c.state));
}

async function waitStates(page, wanted, timeoutMs) {
  const started = Date.now();
  for (;;) {
    const states = await audioStates(page);
    if (states.length && states.every(s => s === wanted)) return Date.now() - started;
    if (Date.now() - started > timeoutMs) throw new Error(`sound is ${states.join(', ') || 'not made'}, not ${wanted}, after ${timeoutMs} ms`);
    await page.waitForTimeout(25);
  }
}

(async () => {
  const browser = await launch({ headless: false, args: ['--autoplay-policy=document-user-activation-required'] });
  const results = [];
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true });
    const page = await context.newPage();
    const log = logOf(page);
    await page.goto(url);
    await log.wait(/loading screen closed/, 60000);
    await page.waitForTimeout(500);
    const before = await audioStates(page);
    check(before.length > 0, 'the game made no audio context');
    check(before.every(s => s === 'suspended'), 'sound ran before any tap (' + before.join(', ') + '): the autoplay rules are not in force here');

    await page.touchscreen.tap(195, 600);
    results.push(`running ${await waitStates(page, 'running', 1000)} ms after a tap`);

    await hide(page);
    results.push(`suspended ${await waitStates(page, 'suspended', 1000)} ms after the page was hidden`);
    await hide(page, false);
    results.push(`running again ${await waitStates(page, 'running', 1000)} ms after it was shown again`);
  } finally {
    await browser.close();
  }
  console.log('web sound: ' + results.join('; '));
})().catch(e => {
  console.error('web sound: ' + e.message);
  process.exit(1);
});
