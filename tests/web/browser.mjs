// What the page's tests and benchmark share: the page served from
// 127.0.0.1, and headless Chromium.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of `dir` on 127.0.0.1 (a free port); resolves to
// {url, close}.
export function serve(dir) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = join(dir, path === '/' ? 'index.html' : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((ready) => {
    server.listen(0, '127.0.0.1', () => {
      ready({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

export function fileUrl(dir) {
  return pathToFileURL(resolve(dir, 'index.html')).href;
}

// Chromium for a user whose preferred language is `lang` (the page's
// navigator.languages): Chinese unless a test asks for another.
export function launch({lang = 'zh-CN'} = {}) {
  const args = ['--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
                '--font-render-hinting=none', `--lang=${lang}`, `--accept-lang=${lang}`];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
}

// Opens the page and waits until the module has started it.
export async function openPage(browser, url, {width = 1024, height = 768} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height});
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
  return page;
}

// Named checks, each run to its end whatever the others do, and the report
// of them all: one line a check, then a count; `report` returns the exit
// status.
export function checkList(title) {
  const results = [];
  return {
    async check(name, body) {
      try {
        await body();
        results.push(['ok', name]);
      } catch (error) {
        results.push(['FAIL', name, error]);
      }
    },
    report() {
      let failed = 0;
      for (const [status, name, error] of results) {
        console.log(`${status.padEnd(4)} ${name}`);
        if (error) {
          failed++;
          console.log(`     ${String(error.message ?? error).split('\n').join('\n     ')}`);
        }
      }
      console.log(failed ? `${title}: ${failed} failed` : `${title}: all ${results.length} passed`);
      return failed ? 1 : 0;
    },
  };
}
