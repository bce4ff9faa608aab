// make check-web, the page as an installable app: served from 127.0.0.1 it
// has no installability errors, keeps only its own files, opens and computes
// with the network cut after one visit, and takes a new build at the load
// after it is served; opened from file:// it has no worker and no manifest.
//
//   node check-app.mjs BUILD_WEB_DIR
import assert from 'node:assert/strict';
import {cp, mkdtemp, readFile, readdir, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {checkList, fileUrl, launch, openPage, serve} from './browser.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: node check-app.mjs BUILD_WEB_DIR');
  process.exit(2);
}

const {check, report} = checkList('check-app');

// Types a line into the empty input box and reads its result line.
async function computes(page) {
  await page.click('#clear');
  await page.$eval('#input', (e) => e.view.focus());
  await page.keyboard.type('1+1');
  await page.waitForFunction(() => document.getElementById('output').view.state.doc.length > 0);
  return page.$eval('#output', (e) => e.view.state.doc.toString());
}

// Waits until the page's worker is active and keeps the files.
const workerReady = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  return registration.active.scriptURL;
});

const keptFiles = (page) => page.evaluate(async () => {
  const kept = [];
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) kept.push([name, new URL(request.url).pathname]);
  }
  return kept;
});

// The build served from a folder of its own, which a test may change.
const served = await mkdtemp(join(tmpdir(), 'sumora-app-'));
await cp(webDir, served, {recursive: true});
const server = await serve(served);
const browser = await launch();
try {
  // Not an incognito context: there no page installs.
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`);
  });
  await page.setViewport({width: 1024, height: 768});
  await page.goto(server.url);
  await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});

  await check('http: installable, with no installability error', async () => {
    assert.match(await workerReady(page), /sumora-worker\.js$/);
    const client = await page.createCDPSession();
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.display, 'standalone');
    assert.deepEqual(data.icons.map((i) => i.sizes),
                     ['192x192', '512x512', '512x512']);
    assert.equal(data.icons[2].purpose, 'maskable');
    assert.deepEqual(problems, []);
  });

  await check('http: only the page\'s own files are kept, none of what was typed', async () => {
    await computes(page);
    const files = ['/', ...(await readdir(served)).filter((f) => f !== 'sumora-worker.js')
                                                   .map((f) => '/' + f)].sort();
    const kept = await keptFiles(page);
    assert.equal(new Set(kept.map(([name]) => name)).size, 1, JSON.stringify(kept));
    assert.deepEqual(kept.map(([, path]) => path).sort(), files);
    assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length]),
                     [0, 0]);
  });

  await check('http: after one visit it reloads and computes offline', async () => {
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.equal(await computes(page), '1+1=2\n');
    await page.setOfflineMode(false);
  });

  await check('http: a new build served is the page at the load after it', async () => {
    // A new build as scripts/build-web.sh writes it: other files, and a
    // worker with another cache name.
    const script = join(served, 'sumora-page.js');
    await writeFile(script, (await readFile(script, 'utf8')) + '\n// another build\n');
    const worker = join(served, 'sumora-worker.js');
    await writeFile(worker, (await readFile(worker, 'utf8'))
        .replace(/const kCache = 'sumora-[^']*'/, 'const kCache = \'sumora-another\''));
    // Which build's script a load ran (the page may fetch nothing itself).
    const reload = async () => {
      const script = page.waitForResponse((r) => r.url().endsWith('/sumora-page.js'));
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]', {timeout: 20000});
      return (await (await script).text()).includes('another build');
    };
    // The load that finds the new build is the old build throughout.
    assert.equal(await reload(), false);
    await page.waitForFunction(async () =>
      (await caches.keys()).join() === 'sumora-another', {timeout: 20000});
    assert.equal(await reload(), true);
    assert.equal(await computes(page), '1+1=2\n');
  });
  await page.close();

  await check('file://: no worker and no manifest; the page as before', async () => {
    const local = await openPage(browser, fileUrl(webDir));
    assert.equal(await local.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
    assert.equal(await local.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
    assert.equal(await computes(local), '1+1=2\n');
    await local.close();
  });
} finally {
  await browser.close();
  await server.close();
  await rm(served, {recursive: true, force: true});
}

process.exit(report());
