// make check-web, the page's languages: Chromium started for users of
// several languages (navigator.languages), the page's texts in theirs, and
// the English about text computing as the Chinese one does.
//
//   node check-languages.mjs BUILD_WEB_DIR SUMORA_CALC
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {checkList, launch, openPage, serve} from './browser.mjs';

const [webDir, calc] = process.argv.slice(2);
if (!webDir || !calc) {
  console.error('usage: node check-languages.mjs BUILD_WEB_DIR SUMORA_CALC');
  process.exit(2);
}

const scientific = (text) =>
  execFileSync(calc, ['--scientific'], {input: text}).toString('utf8');

// A Chinese character or Chinese punctuation.
const kChinese = /[\u3000-\u303f\u3400-\u9fff\uff08\uff09\uff0c\uff1a\uff1b]/;

// Everything of the page a person reads or hears, apart from what is typed
// into the boxes: the title, the visible texts, labels, accessible names and
// descriptions, tooltips.
function pageTexts(page) {
  return page.evaluate(() => {
    const texts = [['title', document.title]];
    for (const e of document.querySelectorAll('body *')) {
      if (e.matches('textarea, script')) continue;
      const own = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)
          .map((n) => n.textContent).join('').trim();
      if (own) texts.push([e.id || e.tagName, own]);
      for (const attribute of ['aria-label', 'aria-description', 'title', 'placeholder']) {
        const value = e.getAttribute(attribute);
        if (value) texts.push([`${e.id || e.tagName} ${attribute}`, value]);
      }
    }
    return texts;
  });
}

// Captions drawn whole: no control's text is wider than its box.
function clippedCaptions(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('h1, button, label:not(.hidden-label)')]
        .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
        .map((e) => `${e.id || e.getAttribute('for')}: ${e.textContent} ` +
                    `(${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x${e.clientHeight})`));
}

// The text of a box: each box element carries its editor view.
const boxText = (page, selector) =>
  page.$eval(selector, (e) => e.view.state.doc.toString());

// The about text the page puts in front of an empty input, and its results.
async function about(page) {
  await page.click('#about');
  await page.waitForFunction(() => document.getElementById('output').view.state.doc.length > 0);
  return {input: await boxText(page, '#input'), output: await boxText(page, '#output')};
}

const {check, report} = checkList('check-languages');

const server = await serve(webDir);
const seen = {};
try {
  for (const lang of ['zh-CN', 'en-US', 'zh-TW', 'fr-FR']) {
    const browser = await launch({lang});
    try {
      const page = await openPage(browser, server.url);
      const chinese = lang.startsWith('zh');
      await check(`${lang}: the page speaks ${chinese ? 'Chinese' : 'English'}`, async () => {
        assert.equal(await page.evaluate(() => document.documentElement.lang),
                     chinese ? 'zh-CN' : 'en');
        const texts = await pageTexts(page);
        assert.ok(texts.length > 10, JSON.stringify(texts));
        if (chinese) {
          assert.equal(await page.$eval('#heading', (e) => e.textContent),
                       '计算文本中的数学算式（每行）');
          assert.equal(await page.$eval('#copy', (e) => e.textContent), '复制结果');
          assert.equal(await page.$eval('label[for="decimals"]', (e) => e.textContent),
                       '保留小数:');
        } else {
          const held = texts.filter(([, text]) => kChinese.test(text));
          assert.deepEqual(held, []);
          assert.equal(await page.$eval('#copy', (e) => e.textContent), 'Copy results');
        }
      });
      await check(`${lang}: every caption is drawn whole, at 1024 px and at 360 px`, async () => {
        for (const width of [1024, 360]) {
          await page.setViewport({width, height: 640});
          assert.deepEqual(await clippedCaptions(page), [], `${width} px`);
        }
        await page.setViewport({width: 1024, height: 768});
      });
      await check(`${lang}: the page computes as before`, async () => {
        const text = 'lunch 35.5 + drinks 12\n午餐 35.5 + 饮料 12\n1/3';
        const expected = execFileSync(calc, {input: text}).toString('utf8');
        await page.$eval('#input', (e) => e.view.focus());
        await page.keyboard.type(text);
        await page.waitForFunction(
            (want) => document.getElementById('output').view.state.doc.toString() === want,
            {timeout: 10000}, expected).catch(() => {});
        assert.equal(await boxText(page, '#output'), expected);
      });
      if (lang === 'zh-CN' || lang === 'en-US') {
        const fresh = await openPage(browser, server.url);
        seen[lang] = await about(fresh);
        await check(`${lang}: the about text computes in scientific mode`, async () => {
          assert.equal(await fresh.$eval('#scientific', (e) => e.checked), true);
          assert.equal(seen[lang].output, scientific(seen[lang].input));
        });
      }
    } finally {
      await browser.close();
    }
  }
  await check('the English about text: the Chinese one\'s lines, computing to the same results', async () => {
    const zh = seen['zh-CN'];
    const en = seen['en-US'];
    assert.ok(zh && en);
    assert.notEqual(en.input, zh.input);
    assert.equal(en.input.split('\n').length, zh.input.split('\n').length);
    assert.ok(!kChinese.test(en.input.split('\n').slice(1).join('\n')), en.input);
    assert.deepEqual(en.output.split('\n'), zh.output.split('\n'));
  });
} finally {
  await server.close();
}

process.exit(report());
