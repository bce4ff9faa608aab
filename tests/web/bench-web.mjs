// make bench-web: the page's time for an edit of the input box, in headless
// Chromium, with 10,000 and 100,000 lines in the box, and for a paste of
// 1 MB into an empty box. Each figure is the median of several runs.
//
// Two kinds of figure:
// - keys: a key pressed into the focused input box (Chromium's own input
//   events and editing, at a caret in the middle of the text), timed from the
//   key event to the end of the next frame the page renders after it (the
//   frame's style, layout and paint included); and ten keys sent at once;
// - scripted edit: the input box's text changed by setRangeText (or by
//   setting its value, for the paste) and an input event dispatched, timed
//   to the end of the next frame as well. A script's edit rebuilds the whole
//   input box; a typed key does not.
// Then Chromium's trace of typed keys, split into where their time goes.
//
//   node bench-web.mjs BUILD_WEB_DIR
import {launch, openPage, serve} from './browser.mjs';

const [webDir] = process.argv.slice(2);
const lines = (count) =>
  Array.from({length: count}, (_, i) => `单价${i % 97}.5元*${i % 13}+${i}%`).join('\n');
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// In the page: the median of `runs` scripted edits, each timed from before
// the edit to the end of the next frame rendered after it.
async function scriptedEdit(page, setup, edit, runs) {
  return page.evaluate(async (setupText, editKind, runs) => {
    const input = document.getElementById('input');
    const output = document.getElementById('output');
    const times = [];
    for (let r = 0; r < runs; r++) {
      input.value = setupText;
      input.dispatchEvent(new Event('input'));
      void output.scrollHeight;
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      const start = performance.now();
      if (editKind === 'type') {
        const at = Math.floor(input.value.length / 2);
        input.setSelectionRange(at, at);
        input.setRangeText('7', at, at, 'end');
      } else {
        input.value = editKind;
      }
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertText'}));
      await new Promise((done) => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = done;
        channel.port2.postMessage(0);
      }));
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }, setup, edit, runs);
}

// Fills the input box with `text`, waits until it has been rendered, and
// puts the focused caret in the middle of it.
async function fill(page, text) {
  await page.evaluate(async (text) => {
    const input = document.getElementById('input');
    input.value = text;
    input.dispatchEvent(new Event('input'));
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    await frame();
    const at = Math.floor(text.length / 2);
    input.focus();
    input.setSelectionRange(at, at);
    await frame();
    await frame();
  }, text);
}

// Records, for each key, the time from the key event (its time stamp) to
// the end of the first frame rendered after the input event: a task posted
// from that frame's animation frame callbacks runs once the frame's
// rendering is done. Listeners on the window's capture phase run before the
// page's own.
async function recordKeys(page) {
  await page.evaluate(() => {
    const times = (globalThis.keyTimes = []);
    let start = 0;
    addEventListener('keydown', (event) => { start = event.timeStamp; }, true);
    addEventListener('input', () => {
      const from = start;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => times.push({start: from, end: performance.now()});
        channel.port2.postMessage(0);
      });
    }, true);
  });
}

// The median of `runs` digits typed one at a time (one warm-up key first).
async function keys(page, text, runs) {
  await fill(page, text);
  const typed = async () => {
    const before = await page.evaluate(() => keyTimes.length);
    await page.keyboard.press('7');
    await page.waitForFunction((n) => keyTimes.length > n, {polling: 'raf', timeout: 60000},
                               before);
    await pause(50);
  };
  await typed();
  const first = await page.evaluate(() => keyTimes.length);
  for (let r = 0; r < runs; r++) await typed();
  const times = await page.evaluate((first) => keyTimes.slice(first).map((t) => t.end - t.start),
                                    first);
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// The median of `runs` bursts of ten digits sent at once, as fast as the
// browser takes them, each timed from the first key event to the end of the
// first frame after the last key's input event.
async function bursts(page, text, runs) {
  const times = [];
  for (let r = 0; r < runs; r++) {
    await fill(page, text);
    const first = await page.evaluate(() => keyTimes.length);
    await Promise.all(Array.from('1234567890', (key) => page.keyboard.press(key)));
    await page.waitForFunction((n) => keyTimes.length >= n + 10,
                               {polling: 'raf', timeout: 120000}, first);
    times.push(await page.evaluate((n) => keyTimes[n + 9].end - keyTimes[n].start, first));
    await pause(50);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// Chromium's trace of `runs` typed keys, split per key (medians, ms):
// - inputBox: the input box's own handling of the key (key events, the
//   editing command and the layout it forces), without the page's handler;
// - after: the style and layout that the editor forces once the handler has
//   run (for the caret), of whatever the handler changed: the result box;
// - the page's script in the input handler and in the next frame's animation
//   frame callbacks, split into resultBoxEdit (setRangeText on the result
//   box) and script (the module and the page's code, the rest);
// - forced style and layout: what the handler made Chromium lay out by
//   reading the layout;
// - the next frame's style and layout (with what its callbacks read) and its
//   paint (pre-paint, paint, layerize, commit);
// - total: from the start of the key's handling to the end of that frame.
async function traceKeys(page, text, runs) {
  await fill(page, text);
  await page.keyboard.press('7');
  await pause(300);
  await page.evaluate(() => {
    const set = HTMLTextAreaElement.prototype.setRangeText;
    globalThis.rangeTimes = [];
    HTMLTextAreaElement.prototype.setRangeText = function(...args) {
      const start = performance.now();
      set.apply(this, args);
      if (this.id === 'output') rangeTimes.push(performance.now() - start);
    };
  });
  await page.tracing.start({categories: ['devtools.timeline', 'blink', 'cc']});
  for (let r = 0; r < runs; r++) {
    await page.keyboard.press('7');
    await pause(300);
  }
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  const rangeTimes = await page.evaluate(() => rangeTimes);
  const events = trace.traceEvents ?? trace;
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const all = events.filter((e) => e.ph === 'X' && e.pid === main.pid && e.tid === main.tid)
      .map((e) => ({...e, end: e.ts + (e.dur ?? 0)}))
      .sort((a, b) => a.ts - b.ts);
  const within = (outer, name) =>
    all.filter((e) => e.name === name && e.ts >= outer.ts && e.end <= outer.end);
  const sum = (list) => list.reduce((s, e) => s + e.dur, 0) / 1000;
  const styleAndLayout = (outer) => ({
    style: sum(within(outer, 'UpdateLayoutTree')),
    layout: sum(within(outer, 'Layout')),
  });
  const split = [];
  const inputs = all.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'input');
  inputs.forEach((input, k) => {
    const before = (type) => all.filter((e) => e.name === 'EventDispatch' &&
                                       e.args?.data?.type === type && e.ts < input.ts).at(-1);
    const keyDown = before('keydown');
    const keyPress = before('keypress');
    const frame = all.find((e) => e.name === 'ProxyMain::BeginMainFrame' && e.ts >= input.end);
    if (!keyDown || !keyPress || !frame) return;
    const forced = styleAndLayout(input);
    // What the editor lays out once the handler has run: its caret's place,
    // which needs both boxes laid out again when the handler changed them.
    const after = styleAndLayout({ts: input.end, end: keyPress.end});
    const inFrame = styleAndLayout(frame);
    const frameScript = sum(within(frame, 'FireAnimationFrame'));
    const frameForced = within(frame, 'FireAnimationFrame')
        .map(styleAndLayout).reduce((s, f) => s + f.style + f.layout, 0);
    const resultBoxEdit = rangeTimes[k] ?? 0;
    const handler = input.dur / 1000;
    split.push({
      inputBox: (keyDown.dur + keyPress.dur) / 1000 - handler - after.style - after.layout,
      afterStyle: after.style,
      afterLayout: after.layout,
      handler,
      frameScript: frameScript - frameForced,
      resultBoxEdit,
      script: handler - forced.style - forced.layout + frameScript - frameForced - resultBoxEdit,
      forcedStyle: forced.style,
      forcedLayout: forced.layout,
      frameStyle: inFrame.style,
      frameLayout: inFrame.layout,
      paint: frame.dur / 1000 - (frameScript - frameForced) - inFrame.style - inFrame.layout,
      total: (frame.end - keyDown.ts) / 1000,
    });
  });
  const median = {};
  for (const name of Object.keys(split[0] ?? {})) {
    const values = split.map((s) => s[name]).sort((a, b) => a - b);
    median[name] = values[Math.floor(values.length / 2)];
  }
  return median;
}

const browser = await launch();
const server = await serve(webDir);
try {
  const page = await openPage(browser, server.url);
  await recordKeys(page);
  const ten = lines(10000);
  const hundred = lines(100000);
  let paste = lines(60000);
  while (paste.length < 1 << 20) paste += '\n' + paste.slice(0, 1 << 16);
  paste = paste.slice(0, 1 << 20);
  const rows = [
    ['key, 10,000 lines: key to frame', await keys(page, ten, 15)],
    ['key, 100,000 lines: key to frame', await keys(page, hundred, 5)],
    ['10 keys at once, 10,000 lines: to frame', await bursts(page, ten, 5)],
    ['scripted edit, 10,000 lines: to frame', await scriptedEdit(page, ten, 'type', 21)],
    ['scripted edit, 100,000 lines: to frame', await scriptedEdit(page, hundred, 'type', 7)],
    [`1 MB pasted (${paste.split('\n').length} lines): to frame`,
     await scriptedEdit(page, '', paste, 5)],
  ];
  for (const [name, ms] of rows) console.log(`${name.padEnd(48)} ${ms.toFixed(1)} ms`);
  for (const [count, text, runs] of [['10,000', ten, 7], ['100,000', hundred, 3]]) {
    const s = await traceKeys(page, text, runs);
    const f = (name) => s[name].toFixed(1);
    console.log(`trace of a key, ${count} lines (medians, ms): total ${f('total')}\n` +
                `  input box's own editing and layout ${f('inputBox')}\n` +
                `  the editor's style and layout after the handler ${f('afterStyle')} + ` +
                `${f('afterLayout')}\n` +
                `  page's input handler ${f('handler')} (with what it forces) and ` +
                `animation-frame script ${f('frameScript')}: module and page ${f('script')}, ` +
                `setRangeText on the result box ${f('resultBoxEdit')}\n` +
                `  style and layout forced in the handler ${f('forcedStyle')} + ` +
                `${f('forcedLayout')}\n` +
                `  next frame: style ${f('frameStyle')}, layout ${f('frameLayout')}, ` +
                `pre-paint, paint and commit ${f('paint')}`);
  }
} finally {
  await browser.close();
  await server.close();
}
