// The web app's build: web/app into build-web/app, with the library, the examples, the user
// guide and the service worker beside it (plugins.mjs).
import { resolve } from 'node:path';
import { defineConfig } from 'vite';
import { exampleScenarios, kestramoLibrary, repo, serviceWorker, userGuide } from './plugins.mjs';

const buildWeb = resolve(process.env.KESTRAMO_WEB_BUILD ?? resolve(repo, 'build-web'));

export default defineConfig({
  root: resolve(repo, 'web/app'),
  base: './',
  publicDir: 'public',
  logLevel: 'warn',
  build: {
    outDir: resolve(buildWeb, 'app'),
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    reportCompressedSize: false,
    rollupOptions: {
      // The library is copied in beside the app and loaded at run time.
      external: [/\/lib\/kestramo\.mjs$/],
    },
  },
  server: { host: '127.0.0.1' },
  plugins: [
    kestramoLibrary({ lib: resolve(buildWeb, 'lib'), required: process.env.KESTRAMO_WEB_NEEDS_LIB === '1' }),
    exampleScenarios(),
    userGuide(),
    serviceWorker(),
  ],
});
