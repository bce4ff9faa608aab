// The README's pictures of the page: an everyday text typed in
// (examples/picture-zh.txt and picture-en.txt, as the desktop windows'
// pictures show), for a Chinese and for an English user, at desktop width and
// 360 px wide: OUT_DIR/web-desktop-zh.png, web-360-zh.png, web-desktop-en.png
// and web-360-en.png.
//
//   node screenshots.mjs BUILD_WEB_DIR OUT_DIR
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import {fileUrl, launch, openPage} from './browser.mjs';

const [webDir, outDir] = process.argv.slice(2);
const examples = fileURLToPath(new URL('../../examples/', import.meta.url));
for (const [lang, suffix] of [['zh-CN', 'zh'], ['en-US', 'en']]) {
  const text = readFileSync(`${examples}picture-${suffix}.txt`, 'utf8');
  const lines = text.split('\n').length - 1;
  const browser = await launch({lang});
  try {
    for (const [name, width, height] of [['web-desktop', 1024, 640], ['web-360', 360, 640]]) {
      const page = await openPage(browser, fileUrl(webDir), {width, height});
      await page.$eval('#input', (e) => e.view.focus());
      await page.keyboard.type(text);
      await page.waitForFunction(
          (n) => document.getElementById('output').view.state.doc.lines > n, {}, lines);
      await page.screenshot({path: `${outDir}/${name}-${suffix}.png`});
      await page.close();
    }
  } finally {
    await browser.close();
  }
}
