// make bench-web: the page's time for real keys and a real paste, in
// headless Chromium, as a person meets it: from the key's keydown to the end
// of the first frame that shows the new results, with 10,000 and 100,000
// lines in the input box; and the script heap the page holds then. Each time
// is the median of several runs.
//
// - a key at the end and at the top of the text (Ctrl+End, Ctrl+Home, then
//   a digit);
// - ten digits sent at once, at the end of 100,000 lines: from the first
//   keydown to the end of the frame that shows the last key's results;
// - 1 MB pasted into the empty box (the clipboard and Ctrl+V);
// - the JS heap after a garbage collection, 100,000 lines in the box.
//
// The page tells when it has written new results (a `sumora-results` event
// on its result box); the frame that shows them is the one in which that
// event came, when it came in the frame's own work, or else the next one.
// Headless Chromium draws a frame as soon as there is something to draw,
// not at the next tick of a display's clock.
// The boxes are filled through the clipboard as well, so that the script
// drives any version of the page the same way.
//
//   node bench-web.mjs BUILD_WEB_DIR [BUILD_WEB_DIR...]
import {launch, serve} from './browser.mjs';

const webDirs = process.argv.slice(2);
if (webDirs.length === 0) {
  console.error('usage: node bench-web.mjs BUILD_WEB_DIR [BUILD_WEB_DIR...]');
  process.exit(2);
}
const lines = (count) =>
  Array.from({length: count}, (_, i) => `单价${i % 97}.5元*${i % 13}+${i}%`).join('\n');
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// In the page: each keydown's time stamp, and for each results event the
// end of the frame that shows it: a task posted during a frame's animation
// frame callbacks runs once that frame's rendering is done. An event that
// comes in those callbacks (the page may compute there) is shown by that
// frame; any other by the next one. No frame is asked for otherwise, so
// that the browser draws only when the page has something to draw.
function recorder() {
  const log = (globalThis.benchLog = {keys: [], results: []});
  const frame = globalThis.requestAnimationFrame.bind(globalThis);
  let inFrame = 0;
  globalThis.requestAnimationFrame = (callback) => frame((time) => {
    inFrame++;
    try {
      callback(time);
    } finally {
      inFrame--;
    }
  });
  const afterFrame = (entry) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { entry.end = performance.now(); };
    channel.port2.postMessage(0);
  };
  addEventListener('keydown', (event) => {
    if (event.key !== 'Control' && event.key !== 'Shift') log.keys.push(event.timeStamp);
  }, true);
  addEventListener('sumora-results', () => {
    const entry = {at: performance.now(), end: undefined};
    log.results.push(entry);
    if (inFrame > 0) {
      afterFrame(entry);
    } else {
      frame(() => afterFrame(entry));
    }
  }, true);
}

// Resolves once the page has shown results for every key sent so far and
// written none for a while; returns the log's lengths and the end of the
// frame that showed the last results.
async function settled(page) {
  return page.evaluate(async () => {
    const log = benchLog;
    const wait = (ms) => new Promise((done) => setTimeout(done, ms));
    for (;;) {
      await wait(50);
      const last = log.results.at(-1);
      const lastKey = log.keys.at(-1) ?? 0;
      if (!last || last.at < lastKey || performance.now() - last.at < 300) continue;
      if (last.end === undefined) continue;
      return {keys: log.keys.length, results: log.results.length, end: last.end};
    }
  });
}

async function ctrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// The input box's whole text replaced by `text` through the clipboard.
async function fill(page, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.focus('#input');
  await ctrl(page, 'KeyA');
  await ctrl(page, 'KeyV');
  await settled(page);
}

// The median time of `runs` keys (after one warm-up key), the caret put
// with `place` (a key with Control) before each.
async function keys(page, place, runs) {
  const times = [];
  for (let r = 0; r <= runs; r++) {
    await ctrl(page, place);
    await pause(200);
    const before = await page.evaluate(() => benchLog.keys.length);
    await page.keyboard.press('7');
    const {end} = await settled(page);
    const start = await page.evaluate((n) => benchLog.keys[n], before);
    if (r > 0) times.push(end - start);
  }
  return median(times);
}

// The median of `runs` bursts of ten digits sent at once.
async function bursts(page, runs) {
  const times = [];
  for (let r = 0; r < runs; r++) {
    await ctrl(page, 'End');
    await pause(200);
    const before = await page.evaluate(() => benchLog.keys.length);
    await Promise.all(Array.from('1234567890', (key) => page.keyboard.press(key)));
    const {end} = await settled(page);
    const start = await page.evaluate((n) => benchLog.keys[n], before);
    times.push(end - start);
  }
  return median(times);
}

// The median of `runs` pastes of `text` into the emptied box.
async function pastes(page, text, runs) {
  const times = [];
  for (let r = 0; r < runs; r++) {
    await fill(page, '0');
    await ctrl(page, 'KeyA');
    await page.keyboard.press('Delete');
    await settled(page);
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    const before = await page.evaluate(() => benchLog.keys.length);
    await ctrl(page, 'KeyV');
    const {end} = await settled(page);
    const start = await page.evaluate((n) => benchLog.keys[n], before);
    times.push(end - start);
  }
  return median(times);
}

async function heap(page) {
  const session = await page.createCDPSession();
  await session.send('HeapProfiler.collectGarbage');
  const {usedSize} = await session.send('Runtime.getHeapUsage');
  await session.detach();
  return usedSize / (1 << 20);
}

async function bench(browser, webDir) {
  const server = await serve(webDir);
  const context = await browser.createBrowserContext();
  try {
    await context.overridePermissions(server.url.replace(/\/$/, ''),
                                      ['clipboard-read', 'clipboard-write',
                                       'clipboard-sanitized-write']);
    const page = await context.newPage();
    await page.evaluateOnNewDocument(recorder);
    await page.setViewport({width: 1024, height: 768});
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
    let paste = lines(60000);
    while (paste.length < 1 << 20) paste += '\n' + paste.slice(0, 1 << 16);
    paste = paste.slice(0, 1 << 20);
    const rows = [];
    for (const [count, runs] of [[10000, 9], [100000, 9]]) {
      await fill(page, lines(count));
      const name = count.toLocaleString('en');
      rows.push([`key at the end, ${name} lines`, await keys(page, 'End', runs)]);
      rows.push([`key at the top, ${name} lines`, await keys(page, 'Home', runs)]);
      if (count === 100000) {
        rows.push([`10 keys at once, ${name} lines`, await bursts(page, runs)]);
        rows.push([`JS heap, ${name} lines (MB)`, await heap(page)]);
      }
    }
    rows.push([`1 MB pasted (${paste.split('\n').length} lines)`, await pastes(page, paste, 5)]);
    console.log(webDir);
    for (const [name, value] of rows) {
      console.log(`  ${name.padEnd(40)} ${value.toFixed(1)}${name.includes('MB)') ? '' : ' ms'}`);
    }
  } finally {
    await context.close();
    await server.close();
  }
}

const browser = await launch();
try {
  for (const dir of webDirs) await bench(browser, dir);
} finally {
  await browser.close();
}
