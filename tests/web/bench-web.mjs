// make bench-web: the page's time from an input event in the input box to
// the updated result box, in headless Chromium: one typed character with
// 10,000 and 100,000 lines in the box, and a paste of 1 MB into an empty box.
// Each figure is the median of several runs; the time includes the layout of
// the result box (it ends once the page could paint).
//
//   node bench-web.mjs BUILD_WEB_DIR
import {launch, openPage, serve} from './browser.mjs';

const [webDir] = process.argv.slice(2);
const lines = (count) =>
  Array.from({length: count}, (_, i) => `单价${i % 97}.5元*${i % 13}+${i}%`).join('\n');

// In the page: the median of `runs` input events, each timed from before the
// event until the result box has been laid out again.
async function median(page, setup, edit, runs) {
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
      void output.scrollHeight;  // the result box laid out
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  }, setup, edit, runs);
}

// Where a typed character's time goes, from Chromium's trace: the style
// recalculation and the layout of the boxes against the whole input event
// (the page's script and the module are the rest), each the mean of `runs`.
async function layoutShare(page, setup, runs) {
  await page.evaluate((setupText) => {
    const input = document.getElementById('input');
    input.value = setupText;
    input.dispatchEvent(new Event('input'));
    void document.getElementById('output').scrollHeight;
  }, setup);
  await page.tracing.start({categories: ['devtools.timeline', 'blink']});
  await page.evaluate((runs) => {
    const input = document.getElementById('input');
    const output = document.getElementById('output');
    for (let r = 0; r < runs; r++) {
      const at = Math.floor(input.value.length / 2);
      input.setSelectionRange(at, at);
      input.setRangeText('7', at, at, 'end');
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertText'}));
      void output.scrollHeight;
    }
  }, runs);
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  const total = (name) => (trace.traceEvents ?? trace)
      .filter((e) => e.ph === 'X' && e.name === name)
      .reduce((sum, e) => sum + (e.dur ?? 0), 0) / 1000 / runs;
  return {style: total('UpdateLayoutTree'), layout: total('Layout'), event: total('EventDispatch')};
}

const browser = await launch();
const server = await serve(webDir);
try {
  const page = await openPage(browser, server.url);
  const ten = lines(10000);
  const hundred = lines(100000);
  let paste = lines(60000);
  while (paste.length < 1 << 20) paste += '\n' + paste.slice(0, 1 << 16);
  paste = paste.slice(0, 1 << 20);
  const rows = [
    ['one character typed, 10,000 lines', await median(page, ten, 'type', 21)],
    ['one character typed, 100,000 lines', await median(page, hundred, 'type', 7)],
    [`1 MB pasted (${paste.split('\n').length} lines)`, await median(page, '', paste, 5)],
  ];
  for (const [name, ms] of rows) console.log(`${name.padEnd(40)} ${ms.toFixed(1)} ms`);
  const share = await layoutShare(page, ten, 3);
  console.log(`  10,000 lines, per typed character: style ${share.style.toFixed(1)} ms, ` +
              `layout ${share.layout.toFixed(1)} ms of ${share.event.toFixed(1)} ms in the event`);
} finally {
  await browser.close();
  await server.close();
}
