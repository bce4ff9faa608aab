// make check-web: the page driven in headless Chromium, served from
// 127.0.0.1 and opened from file://, checked against what the page must do
// and, for a table of generated lines, against sumora-calc byte for byte.
//
//   node check-web.mjs BUILD_WEB_DIR SUMORA_CALC
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {checkList, fileUrl, launch, openPage, serve} from './browser.mjs';

const [webDir, calc] = process.argv.slice(2);
if (!webDir || !calc) {
  console.error('usage: node check-web.mjs BUILD_WEB_DIR SUMORA_CALC');
  process.exit(2);
}

// What sumora-calc gives for the lines (LF-separated), LF-ended lines, or
// CR LF with crlf.
function calcOutput(text, {scientific = false, decimals = '', crlf = false} = {}) {
  const args = [];
  if (scientific) args.push('--scientific');
  if (decimals !== '') args.push('--decimals', decimals);
  if (crlf) args.push('--crlf');
  return execFileSync(calc, args, {input: text, maxBuffer: 1 << 28}).toString('utf8');
}

// A small deterministic generator (xorshift), so that a failure repeats.
function generator(seed) {
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s;
  };
  const pick = (list) => list[next() % list.length];
  return {next, pick};
}

// Lines such as people write them, and the hostile ones: numbers of every
// size, operators doubled and missing, parentheses unbalanced, Chinese words
// and units, full-width forms, percentages, functions, powers, characters
// code page 936 does not hold.
function generatedLines(count, seed) {
  const g = generator(seed);
  const numbers = () => g.pick([
    () => String(g.next() % 100),
    () => String(g.next() % 100000) + '.' + String(g.next() % 1000),
    () => '0.' + String(g.next() % 100000).padStart(5, '0'),
    () => String(g.next()) + String(g.next()),
    () => '1e' + String(g.next() % 400 - 200),
    () => String(g.next() % 10) + '%',
    () => '.5', () => '5.', () => '1..2', () => '007',
  ])();
  const pieces = [
    numbers, numbers, numbers,
    () => g.pick(['+', '-', '*', '/', '^', '++', '--', '**', '//', '+-', '*-']),
    () => g.pick(['(', ')', '((', '))']),
    () => g.pick(['sqrt(', 'pow(', 'abs(', 'log(', 'exp(', 'sin(', 'cos(', 'tan(',
                  'asin(', 'acos(', 'atan(', 'Math.PI', ',']),
    () => g.pick(['单价', '元', '个', '合计：', '公斤', '米', '（', '）', '＋', '×',
                  '１２', '€', '😀', 'é', ' ', '\t', 'abc', 'x', '=', '，', '。']),
  ];
  const lines = [];
  for (let i = 0; i < count; i++) {
    let line = '';
    const n = g.next() % 9;
    for (let k = 0; k < n; k++) line += g.pick(pieces)();
    lines.push(line);
  }
  return lines;
}

const {check, report} = checkList('check-web');

// The result box as the next frame shows it: typing computes in the frame
// after the keys.
const output = (page) => page.$eval('#output', async (e) => {
  await new Promise((done) => requestAnimationFrame(done));
  return e.value;
});

// Sets the input box's text in one go, as a paste of it does, and waits for
// the result box.
async function setInput(page, text) {
  await page.evaluate((value) => {
    const input = document.getElementById('input');
    input.value = value;
    input.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));
  }, text);
  return output(page);
}

async function resetPage(page) {
  await page.evaluate(() => {
    const input = document.getElementById('input');
    const decimals = document.getElementById('decimals');
    document.getElementById('scientific').checked = false;
    decimals.value = '';
    input.value = '';
    input.dispatchEvent(new Event('input'));
    input.focus();
  });
}

// A real paste: the text on the clipboard, then Ctrl+V in the focused box.
async function paste(page, selector, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Control');
}

const value = (page, selector) => page.$eval(selector, (e) => e.value);

async function suite(browser, url, where) {
  const context = await browser.createBrowserContext();
  const origin = new URL(url).origin;
  if (origin !== 'null') {
    await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write',
                                               'clipboard-sanitized-write']);
  }
  const page = await context.newPage();
  const problems = [];
  const requests = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`);
  });
  page.on('request', (r) => requests.push(r.url()));
  await page.setViewport({width: 1024, height: 768});
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
  const model = await page.evaluate(() => ({
    caption: document.getElementById('clear').textContent,
    about: null,
  }));
  const clipboardWorks = await page.evaluate(() =>
    navigator.clipboard.writeText('x').then(() => true, () => false));
  // Headless Chromium grants no clipboard reading to a file:// page; there
  // the copy is seen through the page's own note that it copied.
  const clipboardReads = await page.evaluate(() =>
    navigator.clipboard.readText().then(() => true, () => false));
  const label = (name) => `${where}: ${name}`;

  await check(label('loads only its own files, with no error or policy violation'), async () => {
    const base = url.replace(/index\.html$/, '');
    for (const r of requests) assert.ok(r.startsWith(base), `request ${r}`);
    assert.deepEqual(problems, []);
    const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]',
                                 (e) => e.content);
    assert.doesNotMatch(csp, /\*|https?:|'unsafe-inline'|'unsafe-eval'/);
    assert.equal(await page.$$eval('[onclick],[oninput],[onload],[onchange]', (e) => e.length), 0);
    assert.ok(model.caption.length > 0);
  });

  await check(label('typed lines give the results, each line one result line'), async () => {
    await resetPage(page);
    await page.type('#input', '1+1\n单价3元*4\n\n(5+)\n2^3');
    assert.equal(await output(page), calcOutput('1+1\n单价3元*4\n\n(5+)\n2^3'));
    assert.match(await output(page), /^1\+1=2\n3\*4=12\n=0\n\(5\+\)=0\n2\^3=/);
    // Backspace and an undo recompute as well.
    await page.keyboard.press('Backspace');
    assert.equal(await output(page), calcOutput('1+1\n单价3元*4\n\n(5+)\n2^'));
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyZ');
    await page.keyboard.up('Control');
    assert.equal(await output(page), calcOutput('1+1\n单价3元*4\n\n(5+)\n2^3'));
  });

  await check(label('scientific mode and the decimals change the results'), async () => {
    await resetPage(page);
    await page.type('#input', '2^3\nsqrt(16)+50%\n10/3');
    assert.equal(await output(page), calcOutput('2^3\nsqrt(16)+50%\n10/3'));
    await page.click('#scientific');
    assert.equal(await output(page),
                 calcOutput('2^3\nsqrt(16)+50%\n10/3', {scientific: true}));
    await page.click('#decimals');
    await page.keyboard.type('2');
    assert.equal(await output(page),
                 calcOutput('2^3\nsqrt(16)+50%\n10/3', {scientific: true, decimals: '2'}));
    await page.click('#scientific');
    assert.equal(await output(page),
                 calcOutput('2^3\nsqrt(16)+50%\n10/3', {decimals: '2'}));
  });

  await check(label('the decimals box drops what the window drops and normalises when left'), async () => {
    await resetPage(page);
    await page.type('#input', '10/3');
    await page.click('#decimals');
    await page.keyboard.type('a.x保1');
    assert.equal(await value(page, '#decimals'), '1');
    assert.equal(await output(page), '10/3=3.3\n');
    await page.keyboard.type('-');
    assert.equal(await value(page, '#decimals'), '1-');
    await page.evaluate(() => { document.getElementById('decimals').value = ''; });
    await page.keyboard.type('007');
    await page.keyboard.press('Tab');  // leaves the box
    assert.equal(await value(page, '#decimals'), '7');
    assert.equal(await output(page), '10/3=3.3333333\n');
    await page.click('#decimals');
    await page.evaluate(() => { document.getElementById('decimals').select(); });
    await page.keyboard.type('0');
    assert.equal(await output(page), '10/3=3\n');
    await page.keyboard.press('Tab');
    assert.equal(await value(page, '#decimals'), '');
    assert.equal(await output(page), calcOutput('10/3'));
    if (clipboardWorks) {
      await page.evaluate(() => { document.getElementById('decimals').value = ''; });
      await paste(page, '#decimals', '12abc');
      assert.equal(await value(page, '#decimals'), '12abc');
      await page.keyboard.press('Tab');
      assert.equal(await value(page, '#decimals'), '12');
    }
  });

  await check(label('copy puts every result line with CR LF on the clipboard'), async () => {
    if (!clipboardWorks) return;
    await resetPage(page);
    await page.evaluate(() => navigator.clipboard.writeText('before'));
    await page.click('#copy');  // no results: the clipboard keeps its text
    if (clipboardReads) {
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'before');
    }
    await page.type('#input', '1+1\n单价3元*4');
    const copied = page.$eval('#output', (e) => new Promise((done) =>
      e.addEventListener('sumora-copied', () => done(), {once: true})));
    await page.click('#copy');
    await copied;
    if (clipboardReads) assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 calcOutput('1+1\n单价3元*4', {crlf: true}));
  });

  await check(label('a pasted line is computed'), async () => {
    if (!clipboardWorks) return;
    await resetPage(page);
    await paste(page, '#input', '3*3\n合计：100/4');
    assert.equal(await output(page), '3*3=9\n100/4=25\n');
  });

  await check(label('clear empties both boxes'), async () => {
    await resetPage(page);
    await page.type('#input', '1+1\n2+2');
    await page.click('#clear');
    assert.equal(await value(page, '#input'), '');
    assert.equal(await output(page), '');
  });

  await check(label('the about link puts the about text in front, in scientific mode'), async () => {
    await resetPage(page);
    await page.type('#input', '1+1');
    await page.click('#about');
    const input = await value(page, '#input');
    const lines = input.split('\n');
    assert.equal(lines.length, 11);
    assert.ok(lines[10].endsWith('acos(2)1+1'), lines[10]);
    assert.equal(await page.$eval('#scientific', (e) => e.checked), true);
    assert.equal(await output(page), calcOutput(input, {scientific: true}));
  });

  await check(label('Tab moves the focus in the window\'s order'), async () => {
    await resetPage(page);
    await page.focus('#about');
    const order = [await page.evaluate(() => document.activeElement.dataset.role)];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.dataset.role));
    }
    const windowOrder = (await page.$eval('main', (e) => e.dataset.tabOrder)).split(' ');
    assert.deepEqual(order, ['AboutLink', ...windowOrder]);
    // Every control has a name, and the result box is no live region.
    const unnamed = await page.$$eval('input, textarea, button', (all) =>
      all.filter((e) => !(e.labels?.length && e.labels[0].textContent) &&
                        !e.getAttribute('aria-label') && !e.textContent).map((e) => e.id));
    assert.deepEqual(unnamed, []);
    assert.equal(await page.$eval('#output', (e) => e.getAttribute('aria-live')), null);
  });

  // With short lines and with lines whose results wrap in the box; a second
  // key in the same line finds the line where the first left it.
  await check(label('the result of the caret\'s line stays in view'), async () => {
    for (const wraps of [false, true]) {
      await resetPage(page);
      const lines = Array.from({length: 3000}, (_, i) =>
        wraps && i % 7 === 3 ? `${i}` + '+1'.repeat(150) : `${i}+1`);
      await setInput(page, lines.join('\n'));
      // The result line's place, from a copy of the box's text before it laid
      // out at the box's width.
      const inView = () => page.evaluate(async () => {
        await new Promise((done) => requestAnimationFrame(done));
        const input = document.getElementById('input');
        const out = document.getElementById('output');
        const line = input.value.slice(0, input.selectionEnd).split('\n').length - 1;
        const style = getComputedStyle(out);
        const height = parseFloat(style.lineHeight);
        const copy = document.createElement('div');
        for (const name of ['font', 'lineHeight', 'whiteSpace', 'overflowWrap', 'padding']) {
          copy.style[name] = style[name];
        }
        copy.style.width = out.clientWidth + 'px';
        copy.style.position = 'absolute';
        copy.textContent = out.value.split('\n').slice(0, line).map((l) => l + '\n').join('') +
                           '\u200b';
        document.body.append(copy);
        const top = copy.scrollHeight - parseFloat(style.paddingTop) -
                    parseFloat(style.paddingBottom) - height;
        copy.remove();
        return top >= out.scrollTop - 1 && top + height <= out.scrollTop + out.clientHeight + 1;
      });
      for (const line of [2500, 10, 1500, 1500]) {
        await page.evaluate((l) => {
          const input = document.getElementById('input');
          const at = input.value.split('\n').slice(0, l).join('\n').length + 1;
          input.focus();
          input.setSelectionRange(at, at);
        }, line);
        await page.keyboard.type('9');
        assert.ok(await inView(), `line ${line}${wraps ? ', wrapped lines' : ''}`);
      }
    }
  });

  await check(label('a 1 MB paste is computed'), async () => {
    await resetPage(page);
    const lines = generatedLines(60000, 7);
    let text = lines.join('\n');
    while (text.length < 1 << 20) text += '\n' + text.slice(0, 1 << 18);
    if (clipboardWorks) {
      await paste(page, '#input', text);
    } else {
      await setInput(page, text);
    }
    assert.equal(await value(page, '#input'), text);
    assert.ok(await output(page) === calcOutput(text), 'differs from sumora-calc');
  });

  await check(label('generated lines give what sumora-calc gives, byte for byte'), async () => {
    const text = generatedLines(2500, where === 'http' ? 11 : 13).join('\n');
    for (const scientific of [false, true]) {
      for (const decimals of ['', '0', '2', '5', '-1', '12', 'abc']) {
        await page.evaluate((s, d) => {
          document.getElementById('scientific').checked = s;
          document.getElementById('decimals').value = d;
        }, scientific, decimals);
        const got = await setInput(page, text + (decimals === '' ? '' : '\n'));
        const want = calcOutput(text + (decimals === '' ? '' : '\n'), {scientific, decimals});
        if (got !== want) {
          const a = got.split('\n');
          const b = want.split('\n');
          const i = a.findIndex((line, k) => line !== b[k]);
          assert.fail(`scientific ${scientific}, decimals "${decimals}", line ${i + 1}: ` +
                      `page ${JSON.stringify(a[i])}, sumora-calc ${JSON.stringify(b[i])}`);
        }
      }
    }
  });

  await context.close();
}

const browser = await launch();
const server = await serve(webDir);
try {
  await suite(browser, server.url, 'http');
  await suite(browser, fileUrl(webDir), 'file');
} finally {
  await browser.close();
  await server.close();
}
process.exit(report());
