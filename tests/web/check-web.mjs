// make check-web: the page driven in headless Chromium, served from
// 127.0.0.1 and opened from file://, checked against what the page must do
// and, for a table of generated lines, against sumora-calc byte for byte.
//
//   node check-web.mjs BUILD_WEB_DIR SUMORA_CALC
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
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

// The boxes are editor views; each box element carries its view.
//
// The result box as the next frame shows it: keys that come faster than
// frames are computed in the frame after them.
const output = (page) => page.$eval('#output', async (e) => {
  await new Promise((done) => requestAnimationFrame(done));
  return e.view.state.doc.toString();
});

// Sets the input box's text in one go, as a paste of it does, and waits for
// the result box.
async function setInput(page, text) {
  await page.$eval('#input', (e, value) => {
    e.view.dispatch({changes: {from: 0, to: e.view.state.doc.length, insert: value},
                     userEvent: 'input.paste'});
  }, text);
  return output(page);
}

// The mode and the decimals box set as a person sets them: the page hears
// of each change.
async function setOptions(page, scientific, decimals) {
  await page.evaluate((s, d) => {
    const check = document.getElementById('scientific');
    const box = document.getElementById('decimals');
    if (check.checked !== s) {
      check.checked = s;
      check.dispatchEvent(new Event('change'));
    }
    if (box.value !== d) {
      box.value = d;
      box.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText'}));
    }
  }, scientific, decimals);
}

async function resetPage(page) {
  await setOptions(page, false, '');
  await setInput(page, '');
  await page.$eval('#input', (e) => e.view.focus());
}

async function ctrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// Whether the result line of the input caret's line is drawn inside the
// result box's visible area, in the next frame.
const caretResultInView = (page) => page.evaluate(async () => {
  await new Promise((done) => requestAnimationFrame(done));
  await new Promise((done) => requestAnimationFrame(done));
  const input = document.getElementById('input').view;
  const out = document.getElementById('output').view;
  const line = input.state.doc.lineAt(input.state.selection.main.head).number;
  if (line > out.state.doc.lines) return `line ${line}: no result line`;
  const at = out.state.doc.line(line).from;
  const place = out.coordsAtPos(at);
  const box = out.scrollDOM.getBoundingClientRect();
  if (place === null) return `line ${line}: result line not drawn`;
  return place.top >= box.top - 1 && place.bottom <= box.bottom + 1 ||
         `line ${line}: result line at ${place.top}..${place.bottom}, box ${box.top}..${box.bottom}`;
});

// A real paste: the text on the clipboard, then Ctrl+V in the focused box.
async function paste(page, selector, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Control');
}

const value = (page, selector) =>
  page.$eval(selector, (e) => e.view ? e.view.state.doc.toString() : e.value);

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
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) =>
      console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`));
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', async (m) => {
    if (m.type() !== 'error' && m.type() !== 'warning') return;
    // An error object logged shows its stack.
    const parts = await Promise.all(m.args().map((a) =>
      a.evaluate((v) => v instanceof Error ? v.stack : String(v)).catch(() => '?')));
    problems.push(`console: ${parts.join(' ') || m.text()}`);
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
    await ctrl(page, 'KeyZ');
    assert.equal(await output(page), calcOutput('1+1\n单价3元*4\n\n(5+)\n2^3'));
  });

  // Enter breaks the line and nothing more; Backspace deletes one character,
  // even among blanks at the start of a line.
  await check(label('Enter and Backspace are plain'), async () => {
    await resetPage(page);
    await page.type('#input', '    1+1\n2');
    assert.equal(await value(page, '#input'), '    1+1\n2');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Backspace');
    assert.equal(await value(page, '#input'), '   1+1\n2');
    assert.equal(await output(page), calcOutput('   1+1\n2'));
  });

  await check(label('Chinese typed through an input method is computed'), async () => {
    await resetPage(page);
    const session = await page.createCDPSession();
    for (const [composing, text] of [['wu', '午餐'], ['', ' 35.5 + '], ['yin', '饮料'],
                                     ['', ' 12']]) {
      if (composing) {
        await session.send('Input.imeSetComposition',
                           {text: composing, selectionStart: composing.length,
                            selectionEnd: composing.length});
      }
      await session.send('Input.insertText', {text});
    }
    await session.detach();
    assert.equal(await value(page, '#input'), '午餐 35.5 + 饮料 12');
    assert.equal(await output(page), calcOutput('午餐 35.5 + 饮料 12'));
  });

  await check(label('select all, cut, copy, paste, undo and redo in the input box'), async () => {
    await resetPage(page);
    await page.type('#input', '1+2\n3*4');
    await ctrl(page, 'KeyA');
    if (clipboardWorks) {
      await ctrl(page, 'KeyX');
      assert.equal(await value(page, '#input'), '');
      assert.equal(await output(page), '');
      if (clipboardReads) {
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '1+2\n3*4');
      }
      await ctrl(page, 'KeyV');
      await ctrl(page, 'KeyV');
      assert.equal(await value(page, '#input'), '1+2\n3*41+2\n3*4');
      assert.equal(await output(page), calcOutput('1+2\n3*41+2\n3*4'));
      await ctrl(page, 'KeyA');
      await ctrl(page, 'KeyC');
      if (clipboardReads) {
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                     '1+2\n3*41+2\n3*4');
      }
      await page.keyboard.press('End');
      await ctrl(page, 'KeyZ');
      assert.equal(await value(page, '#input'), '1+2\n3*4');
      assert.equal(await output(page), calcOutput('1+2\n3*4'));
      await ctrl(page, 'KeyY');
      assert.equal(await value(page, '#input'), '1+2\n3*41+2\n3*4');
      assert.equal(await output(page), calcOutput('1+2\n3*41+2\n3*4'));
    } else {
      await page.keyboard.type('5-1');
      assert.equal(await output(page), calcOutput('5-1'));
      await ctrl(page, 'KeyZ');
      assert.equal(await value(page, '#input'), '1+2\n3*4');
      assert.equal(await output(page), calcOutput('1+2\n3*4'));
      await page.keyboard.down('Control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('KeyZ');
      await page.keyboard.up('Shift');
      await page.keyboard.up('Control');
      assert.equal(await value(page, '#input'), '5-1');
    }
  });

  // Focused with Tab or a click, selected with the mouse or the keys, copied;
  // Ctrl+A selects all of it; typing changes nothing.
  await check(label('the result box takes the focus, a selection and a copy, not a key'), async () => {
    await resetPage(page);
    await page.type('#input', '1+1\n2*3\n10/4');
    const want = calcOutput('1+1\n2*3\n10/4');
    assert.equal(await output(page), want);
    const selected = () => page.$eval('#output', (e) => {
      const {from, to} = e.view.state.selection.main;
      return e.view.state.sliceDoc(from, to);
    });
    // The mouse: a drag over the first line.
    const first = await page.$eval('#output', (e) => {
      const line = e.view.state.doc.line(1);
      const a = e.view.coordsAtPos(line.from);
      const b = e.view.coordsAtPos(line.to);
      return {x0: a.left + 1, x1: b.right, y: (a.top + a.bottom) / 2};
    });
    await page.mouse.move(first.x0, first.y);
    await page.mouse.down();
    await page.mouse.move(first.x1, first.y, {steps: 4});
    await page.mouse.up();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'output');
    assert.equal(await selected(), '1+1=2');
    // The keys.
    await ctrl(page, 'Home');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Shift');
    assert.equal(await selected(), '1+1=2\n');
    await page.keyboard.type('77');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    assert.equal(await output(page), want);
    await ctrl(page, 'KeyA');
    assert.equal(await selected(), want);
    if (clipboardWorks) {
      await page.evaluate(() => navigator.clipboard.writeText('before'));
      await ctrl(page, 'KeyC');
      if (clipboardReads) {
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want);
      }
    }
    // Tab reaches it from the decimals box.
    await page.focus('#decimals');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'output');
    await page.keyboard.press('ArrowDown');
    assert.equal(await output(page), want);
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
    // Typing after it starts afresh.
    await page.type('#input', '5*5');
    assert.equal(await output(page), '5*5=25\n');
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
    // Every control has a name (a box's is on its editable text), the boxes
    // are multi-line text boxes, the result box a read-only one and no live
    // region.
    const unnamed = await page.$$eval('input, button', (all) =>
      all.filter((e) => !(e.labels?.length && e.labels[0].textContent) &&
                        !e.getAttribute('aria-label') && !e.textContent).map((e) => e.id));
    assert.deepEqual(unnamed, []);
    const boxes = await page.$$eval('.box', (all) => all.map((e) => {
      const content = e.view.contentDOM;
      return {id: e.id, name: content.getAttribute('aria-label'), role: content.getAttribute('role'),
              multiline: content.getAttribute('aria-multiline'),
              editable: content.contentEditable, readonly: content.getAttribute('aria-readonly'),
              live: content.getAttribute('aria-live') ?? e.getAttribute('aria-live')};
    }));
    const names = await page.$eval('main', (e) => e.dataset.tabOrder);
    for (const box of boxes) {
      assert.ok(box.name, `${box.id} has no name`);
      assert.equal(box.role, 'textbox', box.id);
      assert.equal(box.multiline, 'true', box.id);
      assert.equal(box.live, null, box.id);
    }
    assert.ok(names.includes('InputBox') && names.includes('OutputBox'));
    assert.notEqual(boxes[0].name, boxes[1].name);
    assert.deepEqual([boxes[0].editable, boxes[0].readonly], ['true', null]);
    assert.deepEqual([boxes[1].editable, boxes[1].readonly], ['false', 'true']);
  });

  // With short lines and with lines whose results wrap in the box: after a
  // typed key anywhere (a second key in the same line finds the line where
  // the first left it), after a paste at the end, after Clear and About.
  await check(label('the result of the caret\'s line stays in view'), async () => {
    for (const wraps of [false, true]) {
      await resetPage(page);
      const lines = Array.from({length: 3000}, (_, i) =>
        wraps && i % 7 === 3 ? `${i}` + '+1'.repeat(150) : `${i}+1`);
      await setInput(page, lines.join('\n'));
      const where = wraps ? ', wrapped lines' : '';
      for (const line of [2500, 10, 1500, 1500]) {
        await page.$eval('#input', (e, l) => {
          const at = e.view.state.doc.line(l + 1).to;
          e.view.focus();
          e.view.dispatch({selection: {anchor: at}, scrollIntoView: true});
        }, line);
        await page.keyboard.type('9');
        assert.equal(await caretResultInView(page), true, `typed, line ${line}${where}`);
      }
      // A paste of many lines at the end of the text: the caret is at the end.
      await page.$eval('#input', (e) => {
        e.view.dispatch({selection: {anchor: 0}, scrollIntoView: true});
      });
      await page.keyboard.type('1');
      if (clipboardWorks) {
        await ctrl(page, 'End');
        await paste(page, '#input', '\n' + lines.slice(0, 2000).join('\n'));
      } else {
        await page.$eval('#input', (e, text) => {
          const end = e.view.state.doc.length;
          e.view.dispatch({changes: {from: end, insert: text}, selection: {anchor: end + text.length},
                           scrollIntoView: true, userEvent: 'input.paste'});
        }, '\n' + lines.slice(0, 2000).join('\n'));
      }
      assert.equal((await value(page, '#input')).split('\n').length, 5000);
      assert.equal(await caretResultInView(page), true, `pasted at the end${where}`);
    }
    // About puts its text in front with the caret after it; Clear leaves
    // one empty line. The result box shows the caret's line after both.
    await page.click('#about');
    assert.equal(await caretResultInView(page), true, 'about');
    await page.click('#clear');
    assert.equal(await caretResultInView(page), true, 'clear');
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
        await setOptions(page, scientific, decimals);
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

  await check(label('360 px wide: every control on screen, nothing wider than the page'), async () => {
    await page.setViewport({width: 360, height: 640});
    await resetPage(page);
    await page.type('#input', '单价3.5元*4\n' + '合计'.repeat(40) + '1+1');
    const sizes = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      boxes: [...document.querySelectorAll('[data-role]')].map((e) => {
        const r = e.getBoundingClientRect();
        return {role: e.dataset.role, left: r.left, right: r.right, top: r.top,
                bottom: r.bottom, width: r.width, height: r.height};
      }),
      // The box's own text wraps at its width, so nothing scrolls sideways.
      scroll: document.getElementById('input').view.scrollDOM.scrollWidth -
              document.getElementById('input').view.scrollDOM.clientWidth,
    }));
    assert.ok(sizes.page <= 360, `page ${sizes.page} px wide`);
    assert.equal(sizes.scroll, 0);
    for (const box of sizes.boxes) {
      assert.ok(box.left >= 0 && box.right <= 360 && box.bottom <= 640 && box.width > 0 &&
                box.height > 0, JSON.stringify(box));
    }
    assert.equal(await output(page), calcOutput('单价3.5元*4\n' + '合计'.repeat(40) + '1+1'));
    await page.setViewport({width: 1024, height: 768});
  });

  await check(label('no error, policy violation or other host through the whole suite'), async () => {
    const base = url.replace(/index\.html$/, '');
    for (const r of requests) assert.ok(r.startsWith(base), `request ${r}`);
    assert.deepEqual(problems, []);
  });

  await context.close();
}

// The page's script bundles the editor packages and its module holds the
// core's third-party parts; all their notices ship with it, in one file.
await check('every third-party part\'s notice ships beside the page', async () => {
  const notices = readFileSync(join(webDir, 'third-party-notices.txt'), 'utf8');
  for (const name of ['@codemirror/state', '@codemirror/view', '@codemirror/commands']) {
    assert.match(notices, new RegExp(`^${name} [0-9.]+ \\(MIT\\)$`, 'm'), name);
  }
  assert.match(notices, /Permission is hereby granted/);
  assert.match(notices, /^fdlibm: /m);
  const script = readFileSync(join(webDir, 'sumora-page.js'), 'utf8');
  assert.doesNotMatch(script, /\beval\(|new Function\(/);
});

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
