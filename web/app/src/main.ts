// Starts the app: the core is loaded, the pages are made, a scenario shared in the address's
// fragment is opened, and the service worker keeps the app for offline use.
import './style.css';
import { App } from './app';
import { CalibrationPageView } from './calibration-page';
import { loadCore, messageOf } from './core';
import { GraphicsPageView } from './graphics-page';
import { InputPageView } from './input-page';
import { decimalSeparator } from './locale';
import { OutputPageView } from './output-page';
import { RunControl } from './run-control';
import { sharedScenario } from './share';
import { figurePage, guidePage, introPage, symbolsPage } from './text-pages';

async function start(): Promise<void> {
  const loading = document.getElementById('loading')!;
  let core;
  try {
    core = await loadCore();
  } catch (e) {
    loading.textContent = `Kestramo could not be loaded: ${messageOf(e)}`;
    loading.classList.add('message', 'error');
    return;
  }
  const decimal = decimalSeparator();
  const app = new App(core, decimal);
  const input = new InputPageView(app, await core.inputPage({ decimal }));
  const output = new OutputPageView(app);
  const graphics = new GraphicsPageView(app, {
    openOutput: (f, all) => void output.openOutput(f, all),
    openGroupFile: (f) => void output.openGroupFile(f),
  });
  const calibration = new CalibrationPageView(app, input, (obs) => output.setObservations(obs));
  new RunControl(app, input, output);

  app.add(introPage(app));
  app.add({ id: 'input', caption: 'Input', element: input.element, shown: () => input.shown() });
  app.add(figurePage(app));
  app.add({ id: 'output', caption: 'Output', element: output.element, shown: () => output.shown() });
  app.add({ id: 'graphics', caption: 'Graphics', element: graphics.element, shown: () => graphics.shown() });
  app.add({ id: 'calibration', caption: 'Calibration', element: calibration.element, shown: () => calibration.shown() });
  app.add(symbolsPage(app));
  app.add(guidePage(app));
  loading.remove();

  input.start();
  app.show('input');
  await openShared(input);
  await input.settled();
  performance.mark('kestramo-input-ready');
  document.documentElement.dataset.ready = 'true';
}

// A scenario shared as a link is opened on the input page.
async function openShared(input: InputPageView): Promise<void> {
  try {
    const shared = await sharedScenario(location.hash);
    if (shared) await input.open(shared.inp, shared.name);
  } catch (e) {
    input.say(messageOf(e), 'error');
  }
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('./sw.js').catch(() => {
      // Without the worker the app works as well, only not offline.
    });
  });
}

void start();
