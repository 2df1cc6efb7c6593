// Runs the web app's tests with node's test runner, one file after the other (each starts its
// own server and browser). Exit code 77, for CTest's skip, while the app or the JavaScript
// tooling is not in place (scripts/web builds both).
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '../..');
const build = process.env.KESTRAMO_WEB_BUILD ?? join(web, '../build-web');
for (const [path, what] of [
  [join(web, 'node_modules', 'playwright-core'), 'the JavaScript tooling (web/node_modules)'],
  [join(build, 'app', 'index.html'), `the web app (${join(build, 'app')})`],
]) {
  if (!existsSync(path)) {
    console.log(`${what} is not built: run scripts/web first. The web app's tests are skipped.`);
    process.exit(77);
  }
}
const files = readdirSync(here)
  .filter((f) => f.endsWith('.test.mjs'))
  .sort()
  .map((f) => join(here, f));
const r = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...files], { stdio: 'inherit', cwd: web });
process.exit(r.status ?? 1);
