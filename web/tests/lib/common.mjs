// What the library's tests share: the library, the examples, and the native command-line tool
// run in a folder of its own, whose texts name the files without that folder.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const need = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests through CTest (scripts/test)`);
  return value;
};

export const libDir = need('KESTRAMO_WEB_LIB');
export const examples = need('KESTRAMO_EXAMPLES');
export const cli = need('KESTRAMO_CLI');
export const nativeGraph = need('KESTRAMO_NATIVE_GRAPH');

let library;
// The library module (build-web/lib/kestramo.mjs, made by scripts/web).
export async function kestramoModule() {
  library ??= await import(pathToFileURL(join(libDir, 'kestramo.mjs')).href).catch((e) => {
    throw new Error(`${join(libDir, 'kestramo.mjs')} cannot be loaded (build it with scripts/web): ${e.message}`);
  });
  return library;
}

export const exampleNames = (ext) => readdirSync(examples).filter((f) => f.endsWith(ext)).sort();
export const exampleText = (name) => readFileSync(join(examples, name), 'latin1');

// A folder with copies of the examples, removed by the returned function's caller.
export function exampleFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'kestramo-web-'));
  for (const f of readdirSync(examples)) if (/\.(inp|csv)$/.test(f)) copyFileSync(join(examples, f), join(dir, f));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Runs the native tool in dir; its texts name dir's files without the folder.
export function runCli(dir, args) {
  const r = spawnSync(cli, args, { cwd: dir, encoding: 'latin1' });
  return { status: r.status, stdout: r.stdout.replaceAll(dir + '/', ''), stderr: r.stderr };
}

export const readIn = (dir, name) => readFileSync(join(dir, name), 'latin1').replaceAll(dir + '/', '');

// The native build's SVG surface's graph of a result file: the picture, or the reason there is
// none.
export function nativeGraphSvg(dir, key, res, name, decimal = '.', observed) {
  const args = [key, join(dir, res), name, decimal, ...(observed ? [join(dir, observed)] : [])];
  const r = spawnSync(nativeGraph, args, { encoding: 'utf8' });
  return r.status === 0 ? r.stdout : `refused: ${r.stderr}`;
}
