// The app's build steps beside Vite's own: the JavaScript library copied in beside the app,
// the example scenarios, the user guide rendered from docs/user-guide.md, and the service
// worker that keeps every file of the build for offline use.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Marked } from 'marked';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '../..');

function copyTree(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    const source = join(from, entry.name);
    if (entry.isDirectory()) copyTree(source, join(to, entry.name));
    else if (entry.isFile()) copyFileSync(source, join(to, entry.name));
  }
}

function filesUnder(folder) {
  const out = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(path));
    else if (entry.isFile()) out.push(path);
  }
  return out;
}

// build-web/lib/ (kestramo.mjs, its .wasm and its worker) copied to lib/ beside the app, as
// it is: the app imports it at run time.
export function kestramoLibrary({ lib, required }) {
  let outDir;
  return {
    name: 'kestramo-library',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    writeBundle() {
      if (!existsSync(join(lib, 'kestramo.mjs'))) {
        const message = `${relative(repo, lib)}/kestramo.mjs is not built: the app cannot compute without it`;
        if (required) this.error(message);
        this.warn(message);
        return;
      }
      copyTree(lib, join(outDir, 'lib'));
    },
  };
}

// The example scenarios of examples/, offered on the input page.
export function exampleScenarios() {
  const folder = join(repo, 'examples');
  const names = () =>
    readdirSync(folder)
      .filter((n) => n.endsWith('.inp'))
      .sort();
  let outDir;
  return {
    name: 'kestramo-examples',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    resolveId(id) {
      return id === 'virtual:examples' ? '\0virtual:examples' : null;
    },
    load(id) {
      if (id !== '\0virtual:examples') return null;
      return `export default ${JSON.stringify(names())};`;
    },
    writeBundle() {
      mkdirSync(join(outDir, 'examples'), { recursive: true });
      for (const n of names()) copyFileSync(join(folder, n), join(outDir, 'examples', n));
    },
  };
}

// A heading's anchor: its words in lower case joined by hyphens.
export function slug(text) {
  return text
    .toLowerCase()
    .replace(/<[^>]*>/g, '')
    .replace(/[^a-z0-9 -]/g, '')
    .trim()
    .replace(/ +/g, '-');
}

// docs/user-guide.md as HTML, its pictures copied to guide/images/. Links to the other
// documents of docs/ stay plain text: they are not part of the app.
export function userGuide() {
  const guide = join(repo, 'docs', 'user-guide.md');
  let outDir;
  const images = new Set();
  const render = () => {
    images.clear();
    const marked = new Marked({
      gfm: true,
      renderer: {
        heading({ tokens, depth }) {
          const text = this.parser.parseInline(tokens);
          return `<h${depth + 1} id="guide-${slug(text)}">${text}</h${depth + 1}>\n`;
        },
        image({ href, title, text }) {
          const name = basename(href);
          images.add(name);
          const t = title ? ` title="${title}"` : '';
          return `<img src="guide/images/${name}" alt="${text}"${t} loading="lazy">`;
        },
        // A code block scrolls sideways on a narrow screen: the keyboard reaches it too.
        code({ text }) {
          const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
          return `<pre tabindex="0"><code>${escaped}</code></pre>\n`;
        },
        link({ href, tokens }) {
          const text = this.parser.parseInline(tokens);
          if (href.startsWith('#')) return `<a href="#guide-${href.slice(1)}">${text}</a>`;
          if (/^https?:/.test(href)) return `<a href="${href}" rel="noopener">${text}</a>`;
          return text;
        },
      },
    });
    return marked.parse(readFileSync(guide, 'utf8'));
  };
  return {
    name: 'kestramo-user-guide',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    resolveId(id) {
      return id === 'virtual:user-guide' ? '\0virtual:user-guide' : null;
    },
    load(id) {
      if (id !== '\0virtual:user-guide') return null;
      this.addWatchFile(guide);
      return `export default ${JSON.stringify(render())};`;
    },
    writeBundle() {
      const to = join(outDir, 'guide', 'images');
      mkdirSync(to, { recursive: true });
      for (const name of images) copyFileSync(join(repo, 'docs', 'images', name), join(to, name));
    },
  };
}

// sw.js: keeps every file of the build, under a cache named after their contents, so that a
// new build replaces the old files at once and the app works offline once it has been opened.
export function serviceWorker() {
  let outDir;
  return {
    name: 'kestramo-service-worker',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    closeBundle: {
      order: 'post',
      handler() {
        const files = filesUnder(outDir)
          .map((f) => relative(outDir, f).split('\\').join('/'))
          .filter((f) => f !== 'sw.js')
          .sort();
        const hash = createHash('sha256');
        for (const f of files) hash.update(f).update('\0').update(readFileSync(join(outDir, f)));
        const version = hash.digest('hex').slice(0, 16);
        const template = readFileSync(join(here, 'sw-template.js'), 'utf8');
        const urls = ['./', ...files.map((f) => `./${f}`)];
        writeFileSync(
          join(outDir, 'sw.js'),
          template.replace("'__VERSION__'", JSON.stringify(version)).replace("'__FILES__'", JSON.stringify(urls, null, 1)),
        );
        const size = files.reduce((n, f) => n + statSync(join(outDir, f)).size, 0);
        console.log(`service worker: ${files.length} files, ${(size / 1024).toFixed(0)} KB, version ${version}`);
      },
    },
  };
}
