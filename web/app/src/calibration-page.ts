// The calibration page: input fields of the scenario on the input page fitted to field
// observations, as kestramo-cli calibrate fits them, in the library's worker, with a progress
// bar and a Stop button that ends the search with the best fit so far.
import { App, pageHeading } from './app';
import { messageOf } from './core';
import { button, clear, fileButton, h, newId } from './dom';
import { baseName, download, fileText } from './download';
import type { InputPageView } from './input-page';
import type { CalibrationReport } from './kestramo-api';
import { fittable } from './symbols';

// A number typed with either separator.
function typedNumber(text: string): number {
  const t = text.trim().replace(',', '.');
  return t === '' || !/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t) ? NaN : Number(t);
}

export class CalibrationPageView {
  readonly element: HTMLElement;
  private readonly rows: HTMLElement;
  private readonly message: HTMLElement;
  private readonly progressBox: HTMLElement;
  private readonly reportBox: HTMLElement;
  private readonly observationsLine: HTMLElement;
  private readonly seed: HTMLInputElement;
  private readonly maxRuns: HTMLInputElement;
  private readonly startButton: HTMLButtonElement;
  private abort: AbortController | null = null;
  private report: CalibrationReport | null = null;

  constructor(
    private readonly app: App,
    private readonly input: InputPageView,
    private readonly onObservations: (obs: { csv: string; name: string }) => void,
  ) {
    this.rows = h('div', { className: 'fit-rows', id: 'fit-rows' });
    this.message = h('p', { className: 'message', role: 'alert', id: 'calibration-message' });
    this.progressBox = h('div', { id: 'calibration-progress', hidden: true });
    this.reportBox = h('section', { id: 'calibration-report', hidden: true, 'aria-labelledby': 'calibration-report-heading' });
    this.observationsLine = h('p', { className: 'file-name', id: 'calibration-observations' });
    this.seed = h('input', { id: 'calibration-seed', type: 'text', inputmode: 'numeric', value: '1' });
    this.maxRuns = h('input', { id: 'calibration-max-runs', type: 'text', inputmode: 'numeric', placeholder: 'default' });
    this.startButton = button('Calibrate', () => void this.calibrate(), { id: 'calibrate', className: 'primary' });
    this.addRow('Flr', app.decimal === ',' ? '0,2' : '0.2', '1');

    this.element = h(
      'section',
      { className: 'calibration-page' },
      pageHeading('calibration', 'Calibration'),
      h(
        'p',
        {},
        'Fits input fields of the scenario on the Input page to field observations: each run types the values on the input page (its rules and checks apply) and runs the whole series; the fit is the one with the least weighted sum of squared errors.',
      ),
      h('h3', {}, 'Observations'),
      h(
        'div',
        { className: 'toolbar' },
        fileButton('Observations…', '.csv,text/csv,text/plain', (f) => void this.openObservations(f), { id: 'calibration-open-observations' }),
      ),
      this.observationsLine,
      h('h3', { id: 'fit-fields-heading' }, 'Fields to fit and their ranges'),
      this.rows,
      h('div', { className: 'toolbar' }, button('Add a field', () => this.addRow('', '', ''), { id: 'add-fit-row' })),
      h(
        'div',
        { className: 'toolbar' },
        h('label', { className: 'inline-field', for: this.seed.id }, 'Seed', this.seed),
        h('label', { className: 'inline-field', for: this.maxRuns.id }, 'Most runs', this.maxRuns),
        this.startButton,
      ),
      this.message,
      this.progressBox,
      this.reportBox,
    );
  }

  shown(): void {
    this.app.status('Calibration fits input fields of the scenario on the Input page to field observations.');
    const obs = this.app.observations;
    this.observationsLine.textContent = obs ? `Observations from ${obs.name}.` : 'No observations yet: open a CSV file of field observations.';
  }

  private addRow(symbol: string, lo: string, hi: string): void {
    const id = newId('fit');
    const select = h(
      'select',
      { id: `${id}-symbol`, 'aria-label': 'Field' },
      h('option', { value: '' }, '(choose)'),
      ...fittable.map((s) => h('option', { value: s, selected: s === symbol }, s)),
    );
    const from = h('input', { id: `${id}-lo`, type: 'text', inputmode: 'decimal', value: lo });
    const to = h('input', { id: `${id}-hi`, type: 'text', inputmode: 'decimal', value: hi });
    const row: HTMLElement = h(
      'div',
      { className: 'fit-row', role: 'group', 'aria-label': 'A field to fit' },
      h('label', { for: select.id }, 'Field'),
      select,
      h('label', { for: from.id }, 'from'),
      from,
      h('label', { for: to.id }, 'to'),
      to,
      button('Remove', () => row.remove(), { 'aria-label': 'Remove this field' }),
    );
    this.rows.appendChild(row);
  }

  private async openObservations(file: File): Promise<void> {
    const obs = { csv: await fileText(file), name: file.name };
    this.onObservations(obs);
    this.shown();
  }

  private say(text: string, kind: 'error' | 'warning' | 'info' = 'info'): void {
    this.message.textContent = text;
    this.message.className = `message ${kind}`;
  }

  // The fields and ranges as the library takes them; null (with the message shown) when one
  // cannot be used.
  private fit(): Record<string, [number, number]> | null {
    const fit: Record<string, [number, number]> = {};
    for (const row of Array.from(this.rows.children)) {
      const [select] = Array.from(row.querySelectorAll('select'));
      const [lo, hi] = Array.from(row.querySelectorAll('input'));
      if (!select.value) continue;
      const a = typedNumber(lo.value);
      const b = typedNumber(hi.value);
      if (Number.isNaN(a) || Number.isNaN(b)) {
        this.say(`The range of ${select.value} needs two numbers.`, 'error');
        (Number.isNaN(a) ? lo : hi).focus();
        return null;
      }
      fit[select.value] = [a, b];
    }
    if (Object.keys(fit).length === 0) {
      this.say('Choose at least one field to fit.', 'error');
      return null;
    }
    return fit;
  }

  private async calibrate(): Promise<void> {
    // A new calibration: the report of the last one goes.
    this.reportBox.hidden = true;
    const obs = this.app.observations;
    if (!obs) {
      this.say('Load the field observations first.', 'error');
      return;
    }
    const fit = this.fit();
    if (!fit) return;
    const seed = this.seed.value.trim() === '' ? 1 : Number(this.seed.value);
    const maxRuns = this.maxRuns.value.trim() === '' ? undefined : Number(this.maxRuns.value);
    if (!Number.isInteger(seed) || seed < 0 || (maxRuns !== undefined && (!Number.isInteger(maxRuns) || maxRuns < 1))) {
      this.say('The seed and the most runs are whole numbers (the most runs at least 1).', 'error');
      return;
    }
    const inp = await this.input.save();
    if (inp === null) {
      this.say('The scenario on the Input page cannot be saved; see the message there.', 'error');
      return;
    }
    this.say('');
    this.abort = new AbortController();
    const bar = h('progress', { id: 'calibration-bar', max: '1', value: '0', 'aria-label': 'Calibration runs made' });
    const text = h('span', { id: 'calibration-progress-text' }, 'Starting…');
    const stop = button('Stop', () => this.abort?.abort(), { id: 'calibration-stop' });
    clear(this.progressBox);
    this.progressBox.append(h('div', { className: 'progress' }, bar, text, stop));
    this.progressBox.hidden = false;
    this.startButton.disabled = true;
    stop.focus();
    try {
      this.report = await this.app.core.calibrate(inp, obs.csv, fit, {
        seed,
        maxRuns,
        name: this.input.savedName(),
        signal: this.abort.signal,
        onProgress: ({ done, planned }) => {
          bar.max = Math.max(planned, 1);
          bar.value = done;
          text.textContent = `Run ${done} of at most ${planned}`;
        },
      });
      this.showReport(this.report);
    } catch (e) {
      this.say(messageOf(e), 'error');
    } finally {
      this.abort = null;
      this.startButton.disabled = false;
      this.progressBox.hidden = true;
      clear(this.progressBox);
    }
  }

  private showReport(report: CalibrationReport): void {
    clear(this.reportBox);
    const base = baseName(this.input.inputName);
    this.reportBox.append(
      h('h3', { id: 'calibration-report-heading' }, report.stopped ? 'Calibration (stopped: the best fit so far)' : 'Calibration'),
      h('pre', { className: 'file-text', id: 'calibration-summary', tabindex: '0' }, report.summary.join('\n')),
      h(
        'div',
        { className: 'toolbar' },
        button('Save report', () => download(`${base}-calibration.csv`, report.report, 'text/csv'), { id: 'save-calibration-report' }),
        button('Save fitted input file', () => download(`${base}-fitted.inp`, report.fitted), { id: 'save-fitted' }),
        button('Open the fitted scenario', () => void this.openFitted(report, base), { id: 'open-fitted' }),
      ),
    );
    this.reportBox.hidden = false;
    this.reportBox.querySelector<HTMLElement>('pre')?.focus();
  }

  private async openFitted(report: CalibrationReport, base: string): Promise<void> {
    if (await this.input.open(report.fitted, `${base}-fitted.inp`)) this.app.show('input', true);
  }
}
