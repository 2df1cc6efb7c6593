// The pages of fixed text: the introduction, the symbol lists and the user guide.
import { App, Page, pageHeading } from './app';
import { button, h } from './dom';
import { inputSymbolLines, outputSymbolLines } from './symbols';
import guideHtml from 'virtual:user-guide';

export function introPage(app: App): Page {
  const element = h(
    'section',
    { className: 'intro' },
    pageHeading('intro', 'Intro'),
    h('p', { className: 'spaced' }, 'K E S T R A M O'),
    h('p', {}, '(agro-hydro-salinity calculations)'),
    h(
      'p',
      {},
      'Kestramo predicts the salinity of the soil moisture, the ground water and the drainage water, the depth of the water table and the drain discharge in irrigated agricultural lands under different hydrologic conditions and water management options, including the use of ground water for irrigation.',
    ),
    h(
      'p',
      {},
      "It is a simplified version of the Tessmir model: it leaves out crop rotation schedules and farmers' responses, but works with monthly, weekly or daily time steps instead of seasonal ones. The Tessmir manual describes the water and salt balances.",
    ),
    h(
      'p',
      {},
      'Kestramo runs here in your browser: nothing is installed, and no file you open or make leaves your computer. Once opened, it works offline too.',
    ),
    h('div', { className: 'toolbar' }, button('Go to the Input page', () => app.show('input', true), { className: 'primary', id: 'intro-to-input' })),
  );
  return { id: 'intro', caption: 'Intro', element, shown: () => app.status('Use the Input tabsheet to continue') };
}

// The figure that explains the input symbols: the desktop's block diagram of the area.
export function figurePage(app: App): Page {
  const element = h(
    'section',
    { className: 'figure' },
    pageHeading('figure', 'Figure'),
    h(
      'figure',
      {},
      h('img', {
        src: 'figure.svg',
        id: 'FigureImage',
        width: 545,
        height: 430,
        alt:
          'Block diagram of the area with the symbols of the input data. At the surface the irrigated A land and B land with ' +
          'their field irrigation IaA and IaB, and the unirrigated U land. Canal water enters from the left, the bypass Io ' +
          'leaves at its end and the canal percolation Lc goes down to the water table. A well pumps Gw from the aquifer, of ' +
          'which Fw.Gw goes to irrigation and (1-Fw).Gw away. Drains in the transition zone discharge Gd, of which Gu is ' +
          'reused for irrigation and Gd - Gu leaves. The three layers root zone, transition zone and aquifer have the ' +
          'thicknesses Dr, Dx and Dq; the ground water flows Gi into the aquifer and Go out of it.',
      }),
    ),
    h('div', { className: 'toolbar' }, button('Symbols list', () => app.show('symbols', true), { id: 'FigureButton' })),
  );
  return { id: 'figure', caption: 'Figure', element, shown: () => app.status('The figure gives explanations of symbols used in the input tabsheet') };
}

export function symbolsPage(app: App): Page {
  const list = (id: string, title: string, lines: string[]) =>
    h(
      'section',
      { 'aria-labelledby': `${id}-heading` },
      h('h3', { id: `${id}-heading` }, title),
      h('pre', { className: 'file-text', id, tabindex: '0', 'aria-labelledby': `${id}-heading` }, lines.join('\n')),
    );
  const element = h(
    'section',
    {},
    pageHeading('symbols', 'Symbols'),
    h(
      'div',
      { className: 'two-columns' },
      list('InputSymbolsMemo', 'Tessmir input symbols', inputSymbolLines()),
      list('OutputSymbolsMemo', 'Tessmir output symbols', outputSymbolLines()),
    ),
  );
  return { id: 'symbols', caption: 'Symbols', element, shown: () => app.status('The symbols of the input page and of the output.') };
}

export function guidePage(app: App): Page {
  const body = h('div', { className: 'guide' });
  body.innerHTML = guideHtml;
  // The guide's own heading is the page's.
  body.querySelector('h2')?.remove();
  const element = h('section', {}, pageHeading('guide', 'User guide'), body);
  return { id: 'guide', caption: 'User guide', element, shown: () => app.status('The Kestramo user guide.') };
}
