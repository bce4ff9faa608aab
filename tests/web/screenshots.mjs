// The README's pictures of the page: desktop width and 360 px wide.
//
//   node screenshots.mjs BUILD_WEB_DIR OUT_DIR
import {fileUrl, launch, openPage} from './browser.mjs';

const [webDir, outDir] = process.argv.slice(2);
const browser = await launch();
try {
  for (const [name, width, height] of [['web-desktop', 1024, 640], ['web-360', 360, 640]]) {
    const page = await openPage(browser, fileUrl(webDir), {width, height});
    await page.type('#input', '单价3.5元*4\n合计：(120+80)/4\n');
    await page.click('#about');
    await page.click('#decimals');
    await page.keyboard.type('2');
    await page.screenshot({path: `${outDir}/${name}.png`});
    await page.close();
  }
} finally {
  await browser.close();
}
