// The graphics page: the graph of the current output group, or of a group file, as the core
// draws it, with the field observations over it, saved as an SVG picture or as a PNG image and
// printed alone on a landscape page; a graph saved before can be opened and shown instead.
import { App, pageHeading } from './app';
import { messageOf } from './core';
import { button, clear, fileButton, h } from './dom';
import { baseName, download } from './download';

const graphicsStatus =
  'Graphics presentations of output data can be seen and saved. Use "Output file" to open an output file and make graphs.';

// The size of the graph's picture, as the desktop's bitmap has it.
const pictureWidth = 742;
const pictureHeight = 447;

// What the page does with the files the user chooses on it: the output page opens them.
export interface GraphicsFiles {
  openOutput(file: File, all: File[]): void;
  openGroupFile(file: File): void;
}

export class GraphicsPageView {
  readonly element: HTMLElement;
  private readonly picture: HTMLElement;
  private readonly message: HTMLElement;
  private readonly saveSvg: HTMLButtonElement;
  private readonly savePng: HTMLButtonElement;
  private readonly printButton: HTMLButtonElement;
  private svg: string | null = null;
  private drawn: string | null = null;
  // A picture opened with "Open graph ": shown until a graph is requested anew.
  private opened: { url: string; name: string; request: number } | null = null;

  constructor(
    private readonly app: App,
    files: GraphicsFiles,
  ) {
    this.picture = h('figure', { className: 'graph', id: 'GraphImage', hidden: true });
    this.message = h('p', { className: 'message', role: 'alert', id: 'graph-message' });
    this.saveSvg = button('Save graph', () => this.save('svg'), { id: 'SaveGraph_Button', title: 'Saves the graph as an SVG picture', disabled: true });
    this.savePng = button('Save as PNG', () => void this.save('png'), { id: 'save-graph-png', title: 'Saves the graph as a PNG image', disabled: true });
    this.printButton = button('Print', () => this.print(), { id: 'print-graph', title: 'Prints the graph alone, on a landscape page', disabled: true });
    this.element = h(
      'section',
      { className: 'graphics-page' },
      pageHeading('graphics', 'Graphics'),
      h(
        'div',
        { className: 'toolbar' },
        this.saveSvg,
        this.savePng,
        fileButton('Open graph ', '.svg,.png,.bmp,image/svg+xml,image/png,image/bmp', (f) => this.openPicture(f), {
          id: 'SeeGraphButton',
          title: 'Opens a graph that was saved previously (an SVG, PNG or BMP picture)',
        }),
        this.printButton,
        button('Symbols', () => this.app.show('symbols', true), { id: 'ShowSymbolsButton', title: 'Shows a list of output symbols' }),
        fileButton('Output file', '.res,.RES,.frq,.FRQ,text/plain', (f, all) => files.openOutput(f, all), {
          id: 'OutputFileButton',
          title: 'Open another existing output file',
          multiple: true,
        }),
        fileButton('Group file', '.prn,.PRN,text/plain', (f) => files.openGroupFile(f), {
          id: 'GroupFileButton',
          title: 'Opens another existing *PRN file with selected data for graphics',
        }),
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

  private nothing(message: string, kind: 'warning' | 'info'): void {
    this.picture.hidden = true;
    this.saveSvg.disabled = true;
    this.savePng.disabled = true;
    this.printButton.disabled = true;
    this.say(message, kind);
  }

  private async draw(): Promise<void> {
    const g = this.app.graph;
    const r = this.app.result;
    this.say('');
    if (this.opened && this.opened.request === this.app.graphRequests) {
      this.showOpened();
      return;
    }
    if (!g || (!('groupFile' in g) && !r)) {
      this.nothing('Choose an output group on the Output page and click "See graph" to draw it here.', 'info');
      return;
    }
    let svgText: string;
    const obs = this.app.observations;
    const options = { decimal: this.app.decimal, observed: obs?.csv, observedName: obs?.name };
    try {
      svgText =
        'groupFile' in g
          ? await this.app.core.groupFileGraphSvg(g.groupFile, { ...options, name: g.name })
          : await this.app.core.graphSvg(r!.res, g.key, { ...options, name: r!.name });
    } catch (e) {
      // Nothing to draw: "Only zero data present. Graph is not made".
      this.nothing(messageOf(e), 'warning');
      return;
    }
    const name = 'groupFile' in g ? g.name : r!.name;
    this.saveSvg.disabled = false;
    this.savePng.disabled = false;
    this.printButton.disabled = false;
    this.svg = svgText;
    this.drawn = 'groupFile' in g ? baseName(g.name) : `${baseName(r!.name)}-${g.key}`;
    clear(this.picture);
    // The core's SVG text, parsed as a picture: no script in it can run.
    const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
    const svg = doc.documentElement;
    if (svg.nodeName === 'svg') {
      svg.setAttribute('role', 'img');
      svg.setAttribute('aria-label', `Graph of the output group ${g.key} of ${name}`);
      this.picture.appendChild(document.importNode(svg, true));
    }
    this.picture.hidden = false;
  }

  // "Open graph ": a picture saved before, shown as an image (a picture's scripts never run).
  private openPicture(file: File): void {
    if (this.opened) URL.revokeObjectURL(this.opened.url);
    this.opened = { url: URL.createObjectURL(file), name: file.name, request: this.app.graphRequests };
    if (this.app.current === 'graphics') this.showOpened();
    else this.app.show('graphics');
  }

  private showOpened(): void {
    const o = this.opened!;
    clear(this.picture);
    const image = h('img', { src: o.url, alt: `The graph picture ${o.name}`, id: 'opened-graph' });
    image.addEventListener('error', () => this.nothing(`The picture ${o.name} could not be shown.`, 'warning'), { once: true });
    this.picture.append(image);
    this.picture.hidden = false;
    // The picture is a file of the user's already; it can be printed.
    this.saveSvg.disabled = true;
    this.savePng.disabled = true;
    this.printButton.disabled = false;
    this.say(o.name);
  }

  // The browser's print of the graph alone, on a landscape page.
  private print(): void {
    const root = document.documentElement;
    root.classList.add('print-graph');
    const done = (): void => {
      root.classList.remove('print-graph');
      window.removeEventListener('afterprint', done);
    };
    window.addEventListener('afterprint', done);
    window.print();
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
