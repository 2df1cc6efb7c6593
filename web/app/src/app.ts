// The app: its pages, the navigation between them, the status bar, and what the pages share
// (the core, the series and its result, the current output group, the observations).
import { h } from './dom';
import type { Kestramo } from './kestramo-api';

export interface Page {
  id: string;
  caption: string;
  element: HTMLElement;
  // Runs each time the page becomes the shown one, as the desktop's show handlers do.
  shown?(): void;
}

// The result the output page works on: a run's or an opened output file's.
export interface ResultText {
  res: string;
  frq: string | null;
  name: string; // the result file's name ("example.res")
}

// A group ready to be drawn: an output group of the result, or a group file (.prn).
export type GraphRequest = { key: string } | { groupFile: string; name: string; key: string };

export class App {
  readonly pages = new Map<string, Page>();
  private readonly nav: HTMLElement;
  private readonly main: HTMLElement;
  private readonly statusLine: HTMLElement;
  current: string | null = null;

  result: ResultText | null = null;
  // What the graphics page draws, when a group is ready to be drawn: an output group of the
  // result, or a group file opened on the output page. Each request has a number of its own,
  // so that the graphics page knows a picture opened there is older than the request.
  graph: GraphRequest | null = null;
  graphRequests = 0;
  observations: { csv: string; name: string } | null = null;

  constructor(
    readonly core: Kestramo,
    readonly decimal: '.' | ',',
  ) {
    this.nav = document.getElementById('pages')!;
    this.main = document.getElementById('main')!;
    this.statusLine = document.getElementById('status')!;
  }

  add(page: Page): void {
    this.pages.set(page.id, page);
    page.element.id = `page-${page.id}`;
    page.element.hidden = true;
    page.element.setAttribute('aria-labelledby', `heading-${page.id}`);
    this.main.appendChild(page.element);
    const b = h('button', { type: 'button', id: `tab-${page.id}`, 'aria-controls': page.element.id }, page.caption);
    b.addEventListener('click', () => this.show(page.id, true));
    this.nav.appendChild(b);
  }

  show(id: string, focus = false): void {
    const page = this.pages.get(id);
    if (!page) return;
    for (const [other, p] of this.pages) {
      p.element.hidden = other !== id;
      const tab = document.getElementById(`tab-${other}`);
      if (other === id) tab?.setAttribute('aria-current', 'page');
      else tab?.removeAttribute('aria-current');
    }
    this.current = id;
    page.shown?.();
    if (focus) page.element.querySelector<HTMLElement>('h2')?.focus();
  }

  requestGraph(graph: GraphRequest | null): void {
    this.graph = graph;
    ++this.graphRequests;
  }

  status(text: string): void {
    this.statusLine.textContent = text;
  }
}

// A heading of a page, focusable so that moving to a page puts the reader at its start.
export function pageHeading(id: string, text: string): HTMLHeadingElement {
  return h('h2', { id: `heading-${id}`, tabindex: '-1' }, text);
}
