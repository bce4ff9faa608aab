// The page's script with the editor packages it uses, in one file, and the
// licence notices of every package that went into it.
//
//   node bundle.mjs OUT_DIR    (run where `npm ci` installed the packages)
import {build} from 'esbuild';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? '');
if (!process.argv[2]) {
  console.error('usage: node bundle.mjs OUT_DIR');
  process.exit(2);
}

// One classic script (the page loads it with defer, as it loads the
// module's loader), no eval or new Function: the page's policy allows none.
const result = await build({
  entryPoints: [join(here, 'sumora-page.js')],
  outfile: join(out, 'sumora-page.js'),
  bundle: true,
  format: 'iife',
  minify: true,
  target: 'es2020',
  legalComments: 'none',
  metafile: true,
  logLevel: 'warning',
});

// The packages in the bundle, by the folder of their package.json, and
// their licences.
const packages = new Map();
for (const input of Object.keys(result.metafile.inputs)) {
  const match = input.match(/^(.*node_modules\/(@[^/]+\/)?[^/]+)\//);
  if (!match) continue;
  const folder = resolve(match[1]);
  if (packages.has(folder)) continue;
  const about = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
  const licence = ['LICENSE', 'LICENSE.md', 'LICENSE.txt', 'license']
      .map((name) => join(folder, name)).find((path) => existsSync(path));
  if (!licence) throw new Error(`${about.name}: no licence file`);
  packages.set(folder, {name: about.name, version: about.version, license: about.license,
                        text: readFileSync(licence, 'utf8').trim()});
}
const notices = [...packages.values()].sort((a, b) => a.name.localeCompare(b.name));
writeFileSync(join(out, 'third-party-licences.txt'),
    'sumora-page.js includes these packages, under these licences.\n\n' +
    notices.map((p) => `${p.name} ${p.version} (${p.license})\n\n${p.text}\n`)
        .join('\n' + '-'.repeat(72) + '\n\n'));
console.log(`sumora-page.js: ${notices.map((p) => p.name).join(', ')}`);
