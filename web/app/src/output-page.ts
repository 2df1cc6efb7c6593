// The output page: the result text of a run or of an opened output file, the twelve output
// categories with their group tables (copied as the desktop copies them), the group files as
// .prn and CSV downloads, the frequency of salinity, the runtime warnings of the last run,
// field observations and the goodness of fit.
import { App, pageHeading } from './app';
import { messageOf } from './core';
import { button, clear, fileButton, h } from './dom';
import { baseName, download, fileText, withExtension } from './download';
import type { GroupFileView, GroupView } from './kestramo-api';
import { screenNumber } from './locale';
import { outputCategories } from './symbols';

const outputStatus =
  'Click "Output groups" or "Group file" to see graphs. Alternatively click "Output file" to open an output file to make graphs.';
const openedStatus =
  'Click "Output group" or "Group file" to see graphs. Alternatively click "Output file" to open an output file to make graphs.';

// The rows of a CSV table of plain cells (the goodness of fit: symbols and numbers).
function csvRows(csv: string): string[][] {
  return csv
    .split(/\r?\n/)
    .filter((line) => line !== '')
    .map((line) => line.split(','));
}

export class OutputPageView {
  readonly element: HTMLElement;
  private readonly text: HTMLPreElement;
  private readonly message: HTMLElement;
  private readonly warningBox: HTMLElement;
  private readonly categories: HTMLElement;
  private readonly gridBox: HTMLElement;
  private readonly fitBox: HTMLElement;
  private readonly groupButtons: HTMLElement;
  private readonly resultButtons: HTMLElement;
  private readonly observationsLine: HTMLElement;
  private readonly fitButton: HTMLButtonElement;
  private readonly clearObservations: HTMLButtonElement;
  private readonly groupsButton: HTMLButtonElement;
  private readonly closeButton: HTMLButtonElement;
  private view: GroupView | null = null;
  private shownKey: string | null | undefined = undefined; // undefined: no group; null: the frequency
  // A group file opened with "Group file", while the page shows it.
  private groupFile: { text: string; name: string; view: GroupFileView } | null = null;
  private pendingShow = false;

  constructor(private readonly app: App) {
    this.text = h('pre', { className: 'file-text', id: 'Output_Memo', tabindex: '0', 'aria-label': 'Output text' });
    this.message = h('p', { className: 'message', role: 'alert', id: 'output-message' });
    this.warningBox = h('section', { id: 'warnings', hidden: true, 'aria-labelledby': 'warnings-heading' });
    this.gridBox = h('section', { id: 'group-table', hidden: true, 'aria-label': 'Group table' });
    this.fitBox = h('section', { id: 'goodness-of-fit', hidden: true, 'aria-labelledby': 'fit-heading' });
    this.observationsLine = h('p', { className: 'file-name', id: 'observations-name' }, 'No observations.');

    const radios = outputCategories.map((c, i) =>
      h(
        'label',
        {},
        h('input', { type: 'radio', name: 'category', value: c.key ?? 'frq', checked: i === 0, id: `RadioButton${i === 11 ? 13 : i + 1}` }),
        ' ',
        c.caption,
      ),
    );
    this.categories = h(
      'fieldset',
      { id: 'Panel1', hidden: true },
      h('legend', {}, 'Output categories'),
      h('div', { className: 'categories' }, ...radios),
      h(
        'div',
        { className: 'toolbar' },
        button('Go', () => void this.go(), { id: 'Go_Button', className: 'primary' }),
        button('Cancel', () => (this.categories.hidden = true), { id: 'Cancel_Button' }),
      ),
    );

    this.groupsButton = button('Output groups', () => this.offerGroups(), { id: 'Group_Button' });
    this.closeButton = button('Close output', () => this.app.show('input', true), { id: 'CloseOutput_Button', title: 'Close the present output file', hidden: true });
    this.resultButtons = h(
      'div',
      { className: 'toolbar', role: 'group', 'aria-label': 'Output file' },
      fileButton('Open output file', '.res,.RES,.frq,.FRQ,text/plain', (f, all) => void this.openOutput(f, all), {
        id: 'open-output',
        title: 'Open an output file',
        multiple: true,
      }),
      fileButton('Group file', '.prn,.PRN,text/plain', (f) => void this.openGroupFile(f), {
        id: 'open-group-file',
        title: 'Select an existing saved group file with selected output data',
      }),
      this.groupsButton,
      button('Save result file', () => this.saveResult('res'), { id: 'save-res', title: 'The result file (.res) of the series' }),
      button('Save frequency file', () => this.saveResult('frq'), { id: 'save-frq', title: 'The frequency file (.frq) of the series' }),
      button('Symbols', () => this.app.show('symbols', true), { id: 'OutputSymbols_Button', title: 'See a list of symbols used in the output' }),
      this.closeButton,
    );
    this.groupButtons = h(
      'div',
      { className: 'toolbar', role: 'group', 'aria-label': 'Output group', hidden: true },
      button('Save group', () => this.saveGroup('prn'), { id: 'SaveGroupButton', title: 'Save the selected data to a *.PRN file' }),
      button('Save as CSV', () => this.saveGroup('csv'), { id: 'save-group-csv', title: 'The group as a CSV table for spreadsheets' }),
      button('See graph', () => this.seeGraph(), { id: 'ViewGraph_Button' }),
    );
    this.fitButton = button('Goodness of fit', () => void this.goodnessOfFit(), { id: 'goodness-of-fit-button', disabled: true });
    this.clearObservations = button('Clear observations', () => this.setObservations(null), { id: 'clear-observations', disabled: true });

    this.element = h(
      'section',
      { className: 'output-page' },
      pageHeading('output', 'Output'),
      this.resultButtons,
      this.message,
      this.warningBox,
      this.categories,
      this.groupButtons,
      this.text,
      this.gridBox,
      h(
        'section',
        { 'aria-labelledby': 'observations-heading' },
        h('h3', { id: 'observations-heading' }, 'Observations'),
        h(
          'div',
          { className: 'toolbar' },
          fileButton('Observations…', '.csv,text/csv,text/plain', (f) => void this.openObservations(f), { id: 'open-observations' }),
          this.fitButton,
          this.clearObservations,
        ),
        this.observationsLine,
        this.fitBox,
      ),
    );
    this.text.hidden = true;
  }

  shown(): void {
    this.app.status(outputStatus);
    if (this.pendingShow) {
      this.pendingShow = false;
      this.showResultText();
    }
  }

  private say(text: string, kind: 'error' | 'warning' | 'info' = 'info'): void {
    this.message.textContent = text;
    this.message.className = `message ${kind}`;
  }

  // A run has given a new result (the series so far): shown now or when the page is shown.
  resultChanged(show: boolean, note = ''): void {
    this.view = null;
    this.shownKey = undefined;
    this.groupFile = null;
    this.app.graph = null;
    this.say(note, 'warning');
    this.resultButtons.hidden = false;
    this.groupsButton.disabled = false;
    this.closeButton.hidden = this.app.result === null;
    if (show) this.pendingShow = true;
    if (show && this.app.current === 'output') this.shown();
  }

  private showResultText(): void {
    const r = this.app.result;
    this.gridBox.hidden = true;
    this.groupButtons.hidden = true;
    this.categories.hidden = true;
    if (!r) {
      this.text.hidden = true;
      return;
    }
    this.text.textContent = r.res;
    this.text.classList.remove('short');
    this.text.hidden = false;
    this.text.setAttribute('aria-label', r.name);
  }

  showErrors(lines: string[]): void {
    this.pendingShow = false;
    this.gridBox.hidden = true;
    this.groupButtons.hidden = true;
    this.categories.hidden = true;
    this.say('');
    this.text.textContent = [...lines, '', ' CALCULATIONS COULD NOT BE DONE', ' Please adjust the input.'].join('\n');
    this.text.classList.remove('short');
    this.text.hidden = false;
    this.text.setAttribute('aria-label', 'Input errors');
  }

  // The runtime warnings of the last chain of steps, as the desktop's warning window lists them.
  showWarnings(lines: string[]): void {
    clear(this.warningBox);
    this.warningBox.append(
      h('h3', { id: 'warnings-heading' }, 'Warning'),
      h('pre', { className: 'file-text short', id: 'WarningMemo', tabindex: '0' }, ['', ' THE FOLLOWING RUNTIME WARNINGS ARE GIVEN:', ...lines, ''].join('\n')),
      button('Close', () => (this.warningBox.hidden = true), { id: 'close-warnings' }),
    );
    this.warningBox.hidden = false;
  }

  async openOutput(file: File, files: File[]): Promise<void> {
    const res = files.find((f) => /\.res$/i.test(f.name)) ?? file;
    const frq = files.find((f) => f !== res && /\.frq$/i.test(f.name));
    this.app.result = { res: await fileText(res), frq: frq ? await fileText(frq) : null, name: res.name };
    this.warningBox.hidden = true;
    this.resultChanged(true);
    this.app.status(openedStatus);
    this.show();
  }

  // "Group file": a group file shown as text, its table under it, and its graph on the
  // graphics page; a text that is no group file is shown and refused.
  async openGroupFile(file: File): Promise<void> {
    const text = await fileText(file);
    let view: GroupFileView;
    try {
      view = await this.app.core.groupFile(text, { name: file.name, decimal: this.app.decimal });
    } catch (e) {
      this.say(messageOf(e), 'error');
      return;
    }
    this.pendingShow = false;
    this.view = null;
    this.shownKey = undefined;
    this.app.graph = null;
    this.warningBox.hidden = true;
    this.categories.hidden = true;
    this.resultButtons.hidden = false;
    this.text.textContent = view.lines.join('\n');
    this.text.classList.remove('short');
    this.text.hidden = false;
    this.text.setAttribute('aria-label', file.name);
    // No result file to cut other groups from, unless a run left one.
    this.groupsButton.disabled = this.app.result === null;
    if (!view.key) {
      this.groupFile = null;
      this.gridBox.hidden = true;
      this.groupButtons.hidden = true;
      this.closeButton.hidden = this.app.result === null;
      this.say(view.message, 'warning');
    } else {
      this.groupFile = { text, name: file.name, view };
      this.say('');
      this.text.classList.add('short');
      this.showGrid(view.grid, `Table of the group file ${file.name}`);
      this.groupButtons.hidden = false;
      this.closeButton.hidden = false;
      (this.element.querySelector('#ViewGraph_Button') as HTMLButtonElement).disabled = false;
      (this.element.querySelector('#save-group-csv') as HTMLButtonElement).disabled = true;
    }
    this.show();
  }

  private show(): void {
    if (this.app.current === 'output') this.shown();
    else this.app.show('output');
  }

  private offerGroups(): void {
    if (!this.app.result) {
      this.say('Open an output file first, or run a series.', 'warning');
      return;
    }
    this.groupButtons.hidden = true;
    this.gridBox.hidden = true;
    this.categories.hidden = false;
    this.categories.querySelector<HTMLInputElement>('input:checked')?.focus();
  }

  private checkedKey(): string | null {
    const v = this.categories.querySelector<HTMLInputElement>('input:checked')?.value ?? 'CrA';
    return v === 'frq' ? null : v;
  }

  // "Go": the checked category's group cut out of the result, shown as text and as a table.
  private async go(): Promise<void> {
    const r = this.app.result;
    if (!r) return;
    const key = this.checkedKey();
    this.say('');
    if (key === null) {
      if (r.frq === null) {
        const name = withExtension(r.name, '.frq');
        this.say(`The file "${name}"could not be opened. It may be damaged or in use by another program.`, 'error');
        return;
      }
      this.categories.hidden = true;
      this.gridBox.hidden = true;
      this.text.textContent = r.frq;
      this.text.classList.remove('short');
      this.shownKey = null;
      this.view = null;
      this.groupFile = null;
      this.groupButtons.hidden = false;
      (this.element.querySelector('#ViewGraph_Button') as HTMLButtonElement).disabled = true;
      (this.element.querySelector('#save-group-csv') as HTMLButtonElement).disabled = true;
      this.text.focus();
      return;
    }
    let view: GroupView;
    try {
      view = await this.app.core.groupView(r.res, key, { decimal: this.app.decimal, name: r.name });
    } catch (e) {
      this.say(messageOf(e), 'error');
      return;
    }
    this.view = view;
    this.shownKey = key;
    this.groupFile = null;
    this.app.requestGraph({ key });
    this.categories.hidden = true;
    this.text.textContent = view.lines.join('\n');
    this.text.classList.add('short');
    this.text.setAttribute('aria-label', r.name);
    this.showGrid(view.grid, `Table of the group ${key}`);
    this.groupButtons.hidden = false;
    (this.element.querySelector('#ViewGraph_Button') as HTMLButtonElement).disabled = false;
    (this.element.querySelector('#save-group-csv') as HTMLButtonElement).disabled = false;
    this.gridBox.querySelector<HTMLElement>('.table-wrap')?.focus();
  }

  private showGrid(grid: string[][], label: string): void {
    clear(this.gridBox);
    const [header, ...rows] = grid;
    const table = h(
      'table',
      { className: 'grid', id: 'OutGrid' },
      h('thead', {}, h('tr', {}, ...header.map((c) => h('th', { scope: 'col' }, c)))),
      h('tbody', {}, ...rows.map((row) => h('tr', {}, h('th', { scope: 'row' }, row[0]), ...row.slice(1).map((c) => h('td', {}, c))))),
    );
    const note = h('p', { className: 'message info', id: 'clip-note', role: 'status' });
    this.gridBox.append(
      h('div', { className: 'table-wrap', tabindex: '0', role: 'region', 'aria-label': label }, table),
      h(
        'div',
        { className: 'toolbar' },
        button('to Clipboard', () => void this.copyGrid(note), { id: 'ClipButton', title: 'Copies the table as tab-separated text' }),
        note,
      ),
    );
    this.gridBox.hidden = false;
  }

  private async copyGrid(note: HTMLElement): Promise<void> {
    const clipboard = this.groupFile?.view.clipboard ?? this.view?.clipboard;
    if (clipboard === undefined) return;
    try {
      await navigator.clipboard.writeText(clipboard);
      note.textContent = 'The data are on the clipboard to be pasted elsewhere.';
    } catch (e) {
      note.textContent = `The table could not be copied: ${messageOf(e)}`;
    }
  }

  private saveResult(kind: 'res' | 'frq'): void {
    const r = this.app.result;
    if (!r) {
      this.say('Run a series or open an output file first.', 'warning');
      return;
    }
    const text = kind === 'res' ? r.res : r.frq;
    if (text === null) {
      this.say('The frequency file of this output file was not opened with it.', 'warning');
      return;
    }
    download(withExtension(r.name, `.${kind}`), text);
  }

  // "Save group": the group file as the desktop writes it, or the group as CSV; in the
  // frequency view the frequency text.
  private async saveGroup(format: 'prn' | 'csv'): Promise<void> {
    const g = this.groupFile;
    if (g && format === 'prn') {
      // The group file shown, as it was read.
      this.app.status('Group data are saved as *.PRN files for spreadsheet use');
      const name = withExtension(g.name, '.prn');
      download(name, g.text);
      this.say(`The group data are saved in ${name}`);
      return;
    }
    const r = this.app.result;
    if (!r || this.shownKey === undefined) return;
    this.app.status('Group data are saved as *.PRN files for spreadsheet use');
    const base = baseName(r.name);
    if (this.shownKey === null) {
      download(`${base}.prn`, r.frq ?? '');
      this.say(`The group data are saved in ${base}.prn`);
      return;
    }
    try {
      const text = await this.app.core.group(r.res, this.shownKey, { format, decimal: this.app.decimal, name: r.name });
      const name = `${base}-${this.shownKey}.${format}`;
      download(name, text, format === 'csv' ? 'text/csv' : 'text/plain');
      this.say(`The group data are saved in ${name}`);
    } catch (e) {
      this.say(messageOf(e), 'error');
    }
  }

  private seeGraph(): void {
    const g = this.groupFile;
    if (g) this.app.requestGraph({ groupFile: g.text, name: g.name, key: g.view.key });
    else if (this.shownKey) this.app.requestGraph({ key: this.shownKey });
    else return;
    this.app.show('graphics', true);
  }

  private async openObservations(file: File): Promise<void> {
    this.setObservations({ csv: await fileText(file), name: file.name });
  }

  setObservations(obs: { csv: string; name: string } | null): void {
    this.app.observations = obs;
    this.fitButton.disabled = obs === null;
    this.clearObservations.disabled = obs === null;
    this.fitBox.hidden = true;
    this.observationsLine.textContent = obs
      ? `Observations from ${obs.name}: drawn over the graphs of their groups; "Goodness of fit" compares them with the output file.`
      : 'No observations: the graphs show the output alone.';
  }

  private async goodnessOfFit(): Promise<void> {
    const obs = this.app.observations;
    const r = this.app.result;
    if (!obs) return;
    if (!r) {
      this.say('Open an output file first (OutputOpen), or run a series.', 'warning');
      return;
    }
    let rows: string[][];
    try {
      rows = csvRows(await this.app.core.compare(r.res, obs.csv, { name: r.name, observedName: obs.name }));
    } catch (e) {
      this.say(messageOf(e), 'error');
      return;
    }
    const d = this.app.decimal;
    clear(this.fitBox);
    this.fitBox.append(
      h('h3', { id: 'fit-heading' }, `Goodness of fit of ${r.name} against ${obs.name}`),
      h(
        'div',
        { className: 'table-wrap', tabindex: '0', role: 'region', 'aria-labelledby': 'fit-heading' },
        h(
          'table',
          { className: 'grid stats' },
          h('thead', {}, h('tr', {}, ...rows[0].map((c) => h('th', { scope: 'col' }, c)))),
          h(
            'tbody',
            {},
            ...rows.slice(1).map(([symbol, n, ...stats]) =>
              h(
                'tr',
                {},
                h('th', { scope: 'row' }, symbol),
                h('td', {}, n),
                ...stats.map((x) => h('td', {}, x === '' ? '' : screenNumber(Number(x), d))),
              ),
            ),
          ),
        ),
      ),
      h(
        'p',
        { className: 'file-name' },
        'RMSE: root mean square error; bias: the mean of simulated minus observed; MAE: mean absolute error; NSE: Nash-Sutcliffe efficiency; R2: squared correlation.',
      ),
    );
    this.fitBox.hidden = false;
  }
}
