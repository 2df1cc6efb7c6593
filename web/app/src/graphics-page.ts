// The graphics page: the graph of the current output group as the core draws it, with the
// field observations over it, saved as an SVG picture or as a PNG image.
import { App, pageHeading } from './app';
import { messageOf } from './core';
import { button, clear, h } from './dom';
import { baseName, download } from './download';

const graphicsStatus =
  'Graphics presentations of output data can be seen and saved. Use "Output file" to open an output file and make graphs.';

// The size of the graph's picture, as the desktop's bitmap has it.
const pictureWidth = 742;
const pictureHeight = 447;

export class GraphicsPageView {
  readonly element: HTMLElement;
  private readonly picture: HTMLElement;
  private readonly message: HTMLElement;
  private readonly saveSvg: HTMLButtonElement;
  private readonly savePng: HTMLButtonElement;
  private svg: string | null = null;
  private drawn: string | null = null;

  constructor(private readonly app: App) {
    this.picture = h('figure', { className: 'graph', id: 'GraphImage', hidden: true });
    this.message = h('p', { className: 'message', role: 'alert', id: 'graph-message' });
    this.saveSvg = button('Save graph', () => this.save('svg'), { id: 'SaveGraph_Button', title: 'Saves the graph as an SVG picture', disabled: true });
    this.savePng = button('Save as PNG', () => void this.save('png'), { id: 'save-graph-png', title: 'Saves the graph as a PNG image', disabled: true });
    this.element = h(
      'section',
      { className: 'graphics-page' },
      pageHeading('graphics', 'Graphics'),
      h(
        'div',
        { className: 'toolbar' },
        this.saveSvg,
        this.savePng,
        button('Symbols', () => this.app.show('symbols', true), { id: 'ShowSymbolsButton', title: 'Shows a list of output symbols' }),
        button('Output file', () => this.app.show('output', true), { id: 'OutputFileButton', title: 'Open another existing output file' }),
      ),
      this.message,
      this.picture,
    );
  }

  shown(): void {
    this.app.status(graphicsStatus);
    this.picture.setAttribute('aria-busy', 'true');
    void this.draw().finally(() => this.picture.removeAttribute('aria-busy'));
  }

  private say(text: string, kind: 'error' | 'warning' | 'info' = 'info'): void {
    this.message.textContent = text;
    this.message.className = `message ${kind}`;
  }

  private async draw(): Promise<void> {
    const r = this.app.result;
    const key = this.app.graphGroup;
    this.say('');
    if (!r || !key) {
      this.picture.hidden = true;
      this.saveSvg.disabled = true;
      this.savePng.disabled = true;
      this.say('Choose an output group on the Output page and click "See graph" to draw it here.');
      return;
    }
    let svgText: string;
    try {
      const obs = this.app.observations;
      svgText = await this.app.core.graphSvg(r.res, key, {
        decimal: this.app.decimal,
        observed: obs?.csv,
        observedName: obs?.name,
        name: r.name,
      });
    } catch (e) {
      // Nothing to draw: "Only zero data present. Graph is not made".
      this.picture.hidden = true;
      this.saveSvg.disabled = true;
      this.savePng.disabled = true;
      this.say(messageOf(e), 'warning');
      return;
    }
    this.saveSvg.disabled = false;
    this.savePng.disabled = false;
    this.svg = svgText;
    this.drawn = `${baseName(r.name)}-${key}`;
    clear(this.picture);
    {
      // The core's SVG text, parsed as a picture: no script in it can run.
      const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
      const svg = doc.documentElement;
      if (svg.nodeName === 'svg') {
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', `Graph of the output group ${key} of ${r.name}`);
        this.picture.appendChild(document.importNode(svg, true));
      }
    }
    this.picture.hidden = false;
  }

  private async save(kind: 'svg' | 'png'): Promise<void> {
    if (!this.svg || !this.drawn) return;
    const name = `${this.drawn}.${kind}`;
    if (kind === 'svg') {
      download(name, this.svg, 'image/svg+xml');
    } else {
      try {
        download(name, await pngOf(this.svg), 'image/png');
      } catch (e) {
        this.say(messageOf(e), 'error');
        return;
      }
    }
    this.say(`The graph was saved in  ${name}`);
  }
}

// The picture as a PNG image of the desktop's bitmap size, drawn by the browser from the SVG.
async function pngOf(svg: string): Promise<Blob> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = pictureWidth;
    canvas.height = pictureHeight;
    const g = canvas.getContext('2d')!;
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.drawImage(image, 0, 0, canvas.width, canvas.height);
    return await new Promise<Blob>((done, fail) =>
      canvas.toBlob((b) => (b ? done(b) : fail(new Error('The PNG image could not be made.'))), 'image/png'),
    );
  } finally {
    URL.revokeObjectURL(url);
  }
}
