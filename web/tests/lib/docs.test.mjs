// The examples of docs/web.md run as they are written, and print what their comments say.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { libDir } from './common.mjs';

const docs = process.env.KESTRAMO_DOCS;
const page = readFileSync(join(docs, 'web.md'), 'utf8');
const blocks = [...page.matchAll(/```js\n([\s\S]*?)\n```/g)].map((m) => m[1]);

test('docs/web.md has its examples', () => assert.ok(blocks.length >= 4));

blocks.forEach((code, i) => {
  test(`docs/web.md, example ${i + 1}`, () => {
    // What each console.log prints, as its comment gives it.
    const expected = code
      .split('\n')
      .map((line) => line.match(/console\.log\(.*\).* \/\/ (.*)$/))
      .filter(Boolean)
      .map((m) => m[1]);
    const dir = mkdtempSync(join(tmpdir(), 'kestramo-docs-'));
    try {
      const file = join(dir, 'example.mjs');
      writeFileSync(file, code.replaceAll("'./build-web/lib/kestramo.mjs'", `'${pathToFileURL(join(libDir, 'kestramo.mjs')).href}'`));
      const r = spawnSync(process.execPath, [file], { cwd: dirname(docs), encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      assert.deepEqual(r.stdout.trimEnd().split('\n'), expected);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
