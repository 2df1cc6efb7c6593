// The input page: every scenario symbol as a labelled field, the explanation of the symbol
// under the cursor, and the page's rules (the checks of the fields as they are left, greying
// and -1 where a field does not apply) run by the core. Open reads an input file (a file
// picker, drag and drop, an example, a shared link); Save downloads the input file.
import { App, pageHeading } from './app';
import { messageOf } from './core';
import { button, fileButton, h } from './dom';
import { download, fileText, withExtension } from './download';
import examples from 'virtual:examples';
import type { InputPage as CorePage, PageState } from './kestramo-api';
import { shareFragment } from './share';
import {
  controlOf,
  drainageHeading,
  explainStart1,
  explainStart2,
  sections,
  splitExplanation,
  type PageControl,
} from './symbols';

export const inputStatus =
  'Enter data or use "Open" to see examples of input files in any folder or to edit existing files. Thereafter use "Save / run".';
const openedStatus = 'Edit the data.  Then use "Save/run", after which calculations will be done.';

interface FieldView {
  info: PageControl;
  label: HTMLLabelElement;
  control: HTMLInputElement | HTMLSelectElement;
  message: HTMLElement;
}

export class InputPageView {
  readonly element: HTMLElement;
  readonly runPanel: HTMLElement;
  private readonly fields = new Map<string, FieldView>();
  private readonly explain1: HTMLOutputElement;
  private readonly explain2: HTMLOutputElement;
  private readonly pageMessage: HTMLElement;
  private readonly fileName: HTMLElement;
  private readonly drainageLegend: HTMLElement;
  private readonly saveRunButton: HTMLButtonElement;
  private queue: Promise<unknown> = Promise.resolve();
  private pending = 0;
  // The fields typed into whose texts are still on their way to the core.
  private readonly typing = new Map<string, number>();
  private readonly form: HTMLFormElement;
  private labelPressed: string | null = null;
  // The name of the input file as opened (or shared); the new page's until one is opened.
  inputName = 'scenario.inp';
  // Called when an input file was opened: the next " Save / run " starts a new series.
  onOpened: () => void = () => {};
  onSaveRun: () => void = () => {};

  constructor(
    private readonly app: App,
    private readonly page: CorePage,
  ) {
    this.explain1 = h('output', { id: 'ExplainEdit1' }, explainStart1);
    this.explain2 = h('output', { id: 'ExplainEdit2' }, explainStart2);
    this.pageMessage = h('p', { className: 'message', role: 'alert', id: 'input-message' });
    this.fileName = h('span', { className: 'file-name', id: 'FileNameLabel' });
    this.runPanel = h('section', { className: 'run-panel', id: 'run-panel', 'aria-live': 'polite', 'aria-label': 'Calculations' });
    this.saveRunButton = button(' Save / run ', () => this.onSaveRun(), {
      className: 'primary',
      id: 'SaveRunButton',
      title: 'Save the data into a datafile and run the program with these',
    });
    const exampleSelect = h(
      'select',
      { id: 'example-select' },
      ...examples.map((n) => h('option', { value: n }, n)),
    );
    this.drainageLegend = h('legend', { id: 'Line14Label' }, drainageHeading);

    const form = h('form', { id: 'input-fields', novalidate: true, onsubmit: (e: Event) => e.preventDefault() });
    this.form = form;
    for (const s of sections) {
      const legend = s.heading === drainageHeading ? this.drainageLegend : h('legend', {}, s.heading);
      const grid = h('div', { className: `fields${s.columns === 3 ? ' cols-3' : ''}` });
      for (const c of s.controls) grid.appendChild(this.field(controlOf.get(c)!));
      form.appendChild(h('fieldset', {}, legend, grid));
    }

    this.element = h(
      'section',
      { className: 'input-page' },
      pageHeading('input', 'Input'),
      h(
        'div',
        { className: 'toolbar', role: 'group', 'aria-label': 'Open an input file' },
        fileButton(' Open ', '.inp,.INP,text/plain', (f) => void this.openFile(f), { id: 'open-input', title: 'Open an existing datafile' }),
        h(
          'span',
          { className: 'inline-field' },
          h('label', { for: 'example-select' }, 'Example'),
          exampleSelect,
          button('Open example', () => void this.openExample(exampleSelect.value), { id: 'open-example' }),
        ),
      ),
      h(
        'div',
        { className: 'toolbar', role: 'group', 'aria-label': 'Scenario' },
        this.saveRunButton,
        button('Save', () => void this.saveDownload(), { id: 'save-input', title: 'Save the data into a datafile' }),
        button('Share link', () => void this.share(), { id: 'share-link', title: 'A link to this scenario: the input file is in the link itself' }),
        button('Symbols', () => this.app.show('symbols', true), { id: 'InputSymbols_Button', title: 'Shows a list of symbols used in the input file' }),
      ),
      h('p', { className: 'file-line' }, h('span', { id: 'Filename_Label' }, 'File '), this.fileName),
      this.pageMessage,
      this.runPanel,
      h('div', { className: 'explain' }, h('span', {}, 'Explanation'), this.explain1, h('span', {}, 'of symbol'), this.explain2),
      form,
    );
    this.fileName.textContent = '(a new scenario)';

    // An input file dropped anywhere on the page is opened.
    this.element.addEventListener('dragover', (e) => {
      if (!e.dataTransfer?.types.includes('Files')) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
      this.element.classList.add('drop-target');
    });
    this.element.addEventListener('dragleave', (e) => {
      if (e.target === this.element) this.element.classList.remove('drop-target');
    });
    this.element.addEventListener('drop', (e) => {
      e.preventDefault();
      this.element.classList.remove('drop-target');
      const file = e.dataTransfer?.files[0];
      if (file) void this.openFile(file);
    });
  }

  shown(): void {
    this.app.status(inputStatus);
  }

  private field(info: PageControl): HTMLElement {
    const id = info.name;
    const messageId = `${id}-message`;
    const label = h('label', { for: id, id: info.name.replace(/_Edit$/, '_Label').replace(/(Edit|Combo)$/, 'Label') }, info.caption);
    let control: HTMLInputElement | HTMLSelectElement;
    if (info.kind === 'list') {
      control = h('select', { id, 'aria-describedby': messageId }, ...info.items.map((item, i) => h('option', { value: String(i) }, item)));
      control.addEventListener('change', () => this.run(async () => this.apply(await this.page.choose(info.control, (control as HTMLSelectElement).selectedIndex))));
    } else {
      control = h('input', {
        id,
        type: 'text',
        autocomplete: 'off',
        spellcheck: 'false',
        inputmode: info.kind === 'text' ? null : info.kind === 'integer' ? 'numeric' : 'decimal',
        'aria-describedby': messageId,
        title: info.hint || null,
      });
      const input = control;
      input.addEventListener('input', () => {
        // The text as typed now: the calls before it may still come back with the page as it
        // was, and must not undo the typing.
        const text = input.value;
        this.typing.set(info.control, (this.typing.get(info.control) ?? 0) + 1);
        this.run(async () => {
          try {
            this.apply(await this.page.setText(info.control, text));
          } finally {
            this.typing.set(info.control, this.typing.get(info.control)! - 1);
          }
        });
      });
      input.addEventListener('blur', () => {
        if (!input.disabled) this.run(() => this.leave(info.control));
      });
    }
    const message = h('p', { className: 'message', id: messageId, role: 'alert' });
    control.addEventListener('focus', () => {
      const fromLabel = this.labelPressed === info.control;
      this.labelPressed = null;
      this.explainText(fromLabel ? info.labelExplanation : info.fieldExplanation);
    });
    label.addEventListener('mousedown', () => {
      this.labelPressed = info.control;
      this.explainText(info.labelExplanation);
    });
    label.addEventListener('click', () => this.explainText(info.labelExplanation));
    this.fields.set(info.control, { info, label, control, message });
    return h('div', { className: `field${info.kind === 'text' ? ' title-field' : ''}` }, label, control, message);
  }

  private explainText(text: string): void {
    if (!text) return;
    const lines = splitExplanation(text);
    this.explain1.classList.toggle('gone', lines.upper === null);
    this.explain1.textContent = lines.upper ?? '';
    this.explain2.textContent = lines.lower;
  }

  // The page's calls to the core, one after the other, in the order of the user's actions;
  // the fields are busy while some are under way.
  private run<T>(work: () => T | Promise<T>): Promise<T> {
    if (this.pending++ === 0) this.form.setAttribute('aria-busy', 'true');
    const next = this.queue.then(work);
    this.queue = next
      .catch((e) => this.say(messageOf(e), 'error'))
      .finally(() => {
        if (--this.pending === 0) this.form.removeAttribute('aria-busy');
      });
    return next;
  }

  // Waits for the checks under way (a field left by clicking a button).
  settled(): Promise<unknown> {
    return this.queue;
  }

  private async leave(control: string): Promise<void> {
    const check = await this.page.leave(control);
    this.apply(check.state);
    const f = this.fields.get(control)!;
    f.message.textContent = check.message;
    f.message.className = `message ${check.refused || check.notWholeNumber ? 'error' : 'warning'}`;
    f.control.setAttribute('aria-invalid', check.refused || check.notWholeNumber ? 'true' : 'false');
  }

  // The page as the core has it: texts, list items and enabled states; a field whose typing is
  // still on its way keeps the text typed.
  apply(state: PageState): void {
    for (const [c, f] of this.fields) {
      const text = state.texts[c];
      if (f.control instanceof HTMLSelectElement) {
        const index = state.indexes[c];
        if (index !== undefined && index >= 0 && f.control.selectedIndex !== index) f.control.selectedIndex = index;
      } else if (text !== undefined && !this.typing.get(c) && f.control.value !== text) {
        f.control.value = text;
      }
      const enabled = state.enabled[c] !== false;
      f.control.disabled = !enabled;
      f.label.classList.toggle('greyed', !enabled);
    }
    this.drainageLegend.classList.toggle('greyed', state.enabled['Line14'] === false);
  }

  private clearMessages(): void {
    for (const f of this.fields.values()) {
      f.message.textContent = '';
      f.control.setAttribute('aria-invalid', 'false');
    }
    this.say('');
  }

  say(text: string, kind: 'error' | 'warning' | 'info' = 'info'): void {
    this.pageMessage.textContent = text;
    this.pageMessage.className = `message ${kind}`;
  }

  start(): void {
    this.run(async () => this.apply(await this.page.start()));
  }

  async openFile(file: File): Promise<void> {
    await this.open(await fileText(file), file.name);
  }

  private async openExample(name: string): Promise<void> {
    if (!name) return;
    const response = await fetch(`examples/${encodeURIComponent(name)}`);
    if (!response.ok) {
      this.say(`The example ${name} could not be read.`, 'error');
      return;
    }
    await this.open(await response.text(), name);
  }

  // An input file's text opened as "Open" does: the page filled from it, the next " Save / run "
  // starting a new series.
  async open(text: string, name: string): Promise<boolean> {
    return this.run(async () => {
      this.clearMessages();
      let opened;
      try {
        opened = await this.page.open(text, { name });
      } catch (e) {
        this.say(messageOf(e), 'error');
        return false;
      }
      this.apply(opened.state);
      this.inputName = name;
      this.fileName.textContent = name;
      if (opened.notes.length) this.say(opened.notes.join('\n'), 'warning');
      this.app.status(openedStatus);
      this.onOpened();
      return true;
    });
  }

  // The page copied into the record as " Save / run " does, and the input file's text; null
  // (with the message shown) when it cannot be saved.
  async save(): Promise<string | null> {
    await this.settled();
    return this.run(async () => {
      this.say('');
      const saved = await this.page.save();
      this.apply(await this.page.state());
      if (saved.problems.length) {
        this.say(saved.problems.join('\n'), 'error');
        return null;
      }
      return saved.inp;
    });
  }

  // The name of the input file as the desktop saves it: its extension ".INP".
  savedName(): string {
    return withExtension(this.inputName, '.INP');
  }

  private async saveDownload(): Promise<void> {
    const inp = await this.save();
    if (inp === null) return;
    download(this.savedName(), inp);
    this.say(`The data were saved in: ${this.savedName()}`, 'info');
  }

  private async share(): Promise<void> {
    const inp = await this.save();
    if (inp === null) return;
    const url = new URL(location.href);
    url.hash = await shareFragment(inp, this.inputName);
    history.replaceState(null, '', url.href);
    let copied = false;
    try {
      await navigator.clipboard.writeText(url.href);
      copied = true;
    } catch {
      copied = false;
    }
    this.say(
      copied
        ? 'The link to this scenario is on the clipboard and in the address bar. The scenario travels inside the link; nothing is sent anywhere.'
        : 'The link to this scenario is in the address bar: copy it from there. The scenario travels inside the link; nothing is sent anywhere.',
      'info',
    );
  }

  setBusy(busy: boolean): void {
    this.saveRunButton.disabled = busy;
  }

  focusField(control: string): void {
    this.fields.get(control)?.control.focus();
  }
}
