// Small helpers to build the pages.
type Attrs = Record<string, string | number | boolean | null | undefined | EventListener>;
type Child = Node | string | null | undefined | false;

export function h<K extends keyof HTMLElementTagNameMap>(tag: K, attrs: Attrs = {}, ...children: Child[]): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value === null || value === undefined || value === false) continue;
    if (typeof value === 'function') e.addEventListener(name.replace(/^on/, ''), value as EventListener);
    else if (value === true) e.setAttribute(name, '');
    else if (name === 'className') e.className = String(value);
    else e.setAttribute(name, String(value));
  }
  append(e, ...children);
  return e;
}

export function append(parent: Node, ...children: Child[]): void {
  for (const c of children) {
    if (c === null || c === undefined || c === false) continue;
    parent.appendChild(typeof c === 'string' ? document.createTextNode(c) : c);
  }
}

export function clear(e: Element): void {
  while (e.firstChild) e.removeChild(e.firstChild);
}

export function show(e: HTMLElement, visible: boolean): void {
  e.hidden = !visible;
}

let idCount = 0;
export function newId(prefix: string): string {
  return `${prefix}-${++idCount}`;
}

// A button with a visible caption.
export function button(caption: string, onclick: () => void, attrs: Attrs = {}): HTMLButtonElement {
  return h('button', { type: 'button', ...attrs, onclick: () => onclick() }, caption);
}

// A file chooser behind a button: the input itself is visually hidden, the label is the button.
export function fileButton(caption: string, accept: string, onfile: (file: File, all: File[]) => void, attrs: Attrs = {}): HTMLLabelElement {
  const id = typeof attrs.id === 'string' ? attrs.id : newId('file');
  const input = h('input', { type: 'file', accept, className: 'file-input', ...attrs, id });
  input.addEventListener('change', () => {
    const all = Array.from(input.files ?? []);
    input.value = '';
    if (all.length) onfile(all[0], all);
  });
  return h('label', { className: 'button file-button', for: id }, caption, input);
}
