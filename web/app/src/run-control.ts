// The run control: " Save / run " computes a time step of the series; after each step the
// page asks whether to go on with the next, to change the input first, or to stop, and "Run to
// the end" computes the rest under a progress bar with a Stop button. The series' state is
// carried from step to step by the core, with the input changes typed between the steps.
//
// As on the desktop, a series that ended or was stopped is where the next one starts: the next
// " Save / run " begins a new series from the water table and salinities it left (the page
// says so), unless an input file was opened in between, which starts afresh. A series that the
// checks refused at a later step, or whose water table reached the bottom of the aquifer, goes
// on once the input is mended, and so does one whose step failed.
import { App } from './app';
import { messageOf } from './core';
import { button, clear, h } from './dom';
import { withExtension } from './download';
import { inputStatus, type InputPageView } from './input-page';
import type { Series, StepOutcome } from './kestramo-api';
import type { OutputPageView } from './output-page';

const inputChangesQuestion =
  'Do you wish to make input changes? If not, the program does the calculations for the next time step straightaway.';
const inputChangesNote =
  'Use the input menu to continue. It is not necessary to adjust the initial values of soil salinity and water level, this is done automatically. To keep record of input changes, the input file may be saved in the same folder under a different (sequential) name at each run. Use button Save/Run when ready.';
const bottomMessage =
  'The watertable reached the bottom of the aquifer. The output can be partially seen, but the calculations cannot be continued. Please adjust the input and start the procedure again.';

function stepEndMessage(input: string, steps: number, n: number, result: string): string {
  return (
    `KestramoD calculations using the input file  ${input}  for a time series of  ${steps}  time steps with` +
    ' the option to introduce input changes each timestep.  The end of the' +
    ` intermediate calculations of time step  ${n}  is` +
    ` reached. The intermediate results can be seen in output file  ${result}`
  );
}

// What the desktop's status bar says while a series runs that goes on from the last one.
export function continuedSeriesNote(endedInput: string, lastStep: number): string {
  return `This series goes on from the water table and salinities after step ${lastStep} of ${endedInput}.`;
}

export class RunControl {
  // The series going on, and the name of its first input file (as saved: "field.INP").
  private series: Series | null = null;
  private seriesName = '';
  // The series ended or was stopped: the next " Save / run " starts a new one from it.
  private seriesOver = false;
  // The last step the series computed, as the desktop numbers it.
  private lastStep = 0;
  // Where a new series goes on from: the series that ended or was stopped before it, its name
  // and its last step; none after an Open (a new series starts afresh).
  private base: { series: Series; name: string; step: number } | null = null;
  private newSeriesPending = true;
  // The warnings of the steps since they were last reported, reported once when a chain of
  // steps ends.
  private warnings: string[] = [];
  private stopRequested = false;
  private busy = false;
  private readonly note: HTMLElement;
  private readonly box: HTMLElement;

  constructor(
    private readonly app: App,
    private readonly input: InputPageView,
    private readonly output: OutputPageView,
  ) {
    input.onSaveRun = () => void this.saveRun();
    input.onOpened = () => this.newSeries();
    this.note = h('p', { id: 'series-note', hidden: true });
    this.box = h('div', { id: 'run-steps' });
    input.runPanel.append(this.note, this.box);
    new MutationObserver(() => this.fitPanel()).observe(this.box, { childList: true });
    this.fitPanel();
  }

  private get panel(): HTMLElement {
    return this.box;
  }

  // The panel is shown while it has something to say.
  private fitPanel(): void {
    this.input.runPanel.hidden = this.note.hidden && this.box.childElementCount === 0;
  }

  private get resultName(): string {
    return withExtension(this.seriesName, '.res');
  }

  // Opening an input file: the next " Save / run " starts a new series afresh.
  newSeries(): void {
    this.series?.close();
    this.base?.series.close();
    this.series = null;
    this.base = null;
    this.seriesOver = false;
    this.newSeriesPending = true;
    this.showNote('');
    clear(this.panel);
  }

  private showNote(text: string): void {
    this.note.textContent = text;
    this.note.hidden = text === '';
    this.fitPanel();
  }

  private setBusy(busy: boolean): void {
    this.busy = busy;
    this.input.setBusy(busy);
  }

  // " Save / run ": the page saved, then the next step of the series: the first of a new one
  // after an input file was opened (afresh) or after a series ended or was stopped (from where
  // it left the water table and salinities), else the next step of the series going on.
  async saveRun(): Promise<void> {
    if (this.busy) return;
    await this.step(async () => {
      const inp = await this.input.save();
      if (inp === null) {
        clear(this.panel);
        return null;
      }
      await this.seriesFor(inp);
      return inp;
    });
  }

  private async seriesFor(inp: string): Promise<void> {
    if (this.newSeriesPending) {
      this.newSeries();
      this.newSeriesPending = false;
    }
    if (this.series && this.seriesOver) {
      if (this.base && this.base.series !== this.series) this.base.series.close();
      this.base = { series: this.series, name: this.seriesName, step: this.lastStep };
      this.series = null;
    }
    // A series refused at its first step is made again, from the same start.
    if (this.series && !(await this.series.goOn())) {
      this.series.close();
      this.series = null;
    }
    if (this.series) return;
    this.seriesName = this.input.savedName();
    this.series = await this.app.core.series(inp, { name: this.seriesName, following: this.base?.series ?? null });
    this.seriesOver = false;
    this.lastStep = 0;
    this.warnings = [];
    const note = this.base ? continuedSeriesNote(this.base.name, this.base.step) : '';
    this.showNote(note);
    if (note) this.app.status(`${inputStatus}  ${note}`);
  }

  // Computes the next step of the input file that input() gives (none: no step) and acts on
  // its outcome; resolves when the page waits for the user.
  private async step(input: () => Promise<string | null>): Promise<void> {
    this.setBusy(true);
    try {
      const inp = await input();
      if (inp === null) return;
      this.progressLines([' Calculating .....']);
      const outcome = await this.series!.next(inp);
      this.warnings.push(...outcome.warnings);
      await this.outcome(outcome, inp);
    } catch (e) {
      clear(this.panel);
      this.say(messageOf(e), 'error');
    } finally {
      this.setBusy(false);
    }
  }

  private async outcome(o: StepOutcome, inp: string): Promise<void> {
    if (o.step > 0) this.lastStep = o.step;
    switch (o.status) {
      case 'errors':
        this.say('One or more errors in the input were detected.', 'error');
        // A refused first step leaves no result; a later one keeps the records written, and
        // the series goes on with the refused step once the input is mended.
        clear(this.panel);
        if (this.lastStep > 0) {
          this.hint(`Correct the input and click " Save / run " again: the series goes on with the step after time step ${this.lastStep}.`);
          await this.publish(false);
        } else {
          this.app.result = null;
          this.output.resultChanged(false);
        }
        this.output.showErrors(o.problems);
        this.reportWarnings();
        this.app.show('output');
        return;
      case 'failed':
        // The series stands where the failed step began: the step can be tried again.
        clear(this.panel);
        this.say(o.problems.join('\n'), 'error');
        await this.publish(true);
        this.reportWarnings();
        return;
      case 'bottom':
        await this.publish(true, bottomMessage);
        clear(this.panel);
        this.say(bottomMessage, 'warning');
        this.hint('Adjust the input and click " Save / run " to go on with the series, or open an input file to start afresh.');
        this.reportWarnings();
        this.app.show('output');
        return;
      case 'ended':
        this.endSeries(`The end of the time series is reached. The results can be seen in  ${this.resultName}`);
        await this.publish(true);
        this.reportWarnings();
        this.app.show('output');
        return;
      case 'continue':
        this.ask(o, inp);
        return;
    }
  }

  // The series ended or was stopped: the next series goes on from it.
  private endSeries(message: string): void {
    this.seriesOver = true;
    this.showNote('');
    clear(this.panel);
    this.say(message, 'info');
  }

  private hint(text: string): void {
    this.panel.append(h('p', { className: 'hint' }, text));
  }

  // The result so far goes to the output page, which shows it when it is shown.
  private async publish(show: boolean, note = ''): Promise<void> {
    if (!this.series) return;
    const { res, frq } = await this.series.texts();
    this.app.result = { res, frq, name: this.resultName };
    this.output.resultChanged(show, note);
  }

  // The dialogue after a step: go on, with or without input changes, run to the end, or stop.
  private ask(o: StepOutcome, inp: string): void {
    const n = o.step;
    clear(this.panel);
    const question = h('p', { id: 'continue-question' }, `Do you wish to continue with the next time step ${n + 1}`);
    const yes = button('Yes', () => this.askChanges(inp), { id: 'continue-yes' });
    this.panel.append(
      h('p', { id: 'step-end' }, stepEndMessage(this.seriesName, o.steps, n, this.resultName)),
      question,
      h(
        'div',
        { className: 'toolbar', role: 'group', 'aria-labelledby': 'continue-question' },
        yes,
        button('No', () => void this.discontinue(), { id: 'continue-no' }),
        button('Run to the end', () => void this.runToEnd(o, inp), { id: 'continue-run-to-end', className: 'primary' }),
      ),
    );
    yes.focus();
  }

  private askChanges(inp: string): void {
    clear(this.panel);
    const yes = button('Yes', () => void this.changeInput(), { id: 'changes-yes' });
    this.panel.append(
      h('p', { id: 'changes-question' }, inputChangesQuestion),
      h(
        'div',
        { className: 'toolbar', role: 'group', 'aria-labelledby': 'changes-question' },
        yes,
        button('No', () => void this.nextStep(inp), { id: 'changes-no' }),
      ),
    );
    yes.focus();
  }

  private async changeInput(): Promise<void> {
    clear(this.panel);
    this.panel.append(h('p', { id: 'input-changes' }, inputChangesNote));
    await this.publish(false);
    this.reportWarnings();
    this.input.focusField('Title1');
  }

  private async discontinue(): Promise<void> {
    this.endSeries(
      `The calculations for the time series are discontinued. Yet the intermediate results can be seen in  ${this.resultName}`,
    );
    await this.publish(true);
    this.reportWarnings();
    this.app.show('output');
  }

  // The next step without input changes.
  private nextStep(inp: string): Promise<void> {
    return this.step(async () => inp);
  }

  // The remaining steps without questions, under a progress bar whose Stop ends the series as
  // No would.
  private async runToEnd(o: StepOutcome, inp: string): Promise<void> {
    this.setBusy(true);
    this.stopRequested = false;
    clear(this.panel);
    const bar = h('progress', { id: 'run-progress', max: String(o.steps), value: String(o.step), 'aria-label': 'Time steps computed' });
    const text = h('span', { id: 'run-progress-text' }, `Time step ${o.step} of ${o.steps}`);
    const stop = button('Stop', () => (this.stopRequested = true), { id: 'run-stop' });
    this.panel.append(h('div', { className: 'progress' }, bar, text, stop));
    stop.focus();
    try {
      let outcome = o;
      while (outcome.status === 'continue') {
        if (this.stopRequested) {
          await this.discontinue();
          return;
        }
        outcome = await this.series!.next(inp);
        if (outcome.step > 0) this.lastStep = outcome.step;
        this.warnings.push(...outcome.warnings);
        bar.value = outcome.step;
        text.textContent = `Time step ${outcome.step} of ${outcome.steps}`;
        // Lets the page draw the bar and hear Stop between the steps.
        await new Promise((r) => setTimeout(r, 0));
      }
      await this.outcome(outcome, inp);
    } catch (e) {
      clear(this.panel);
      this.say(messageOf(e), 'error');
    } finally {
      this.setBusy(false);
    }
  }

  private progressLines(lines: string[]): void {
    clear(this.panel);
    this.panel.append(h('pre', { className: 'progress-lines' }, lines.join('\n')));
  }

  private say(text: string, kind: 'error' | 'warning' | 'info'): void {
    this.input.say(text, kind);
  }

  // The warnings of the steps since the last report, once: the message, and the warning list
  // on the output page.
  private reportWarnings(): void {
    if (this.warnings.length === 0) return;
    const lines = this.warnings;
    this.warnings = [];
    this.output.showWarnings(lines);
    const shown = this.input.element.querySelector('#input-message')?.textContent ?? '';
    this.say((shown ? shown + '\n' : '') + 'One or more runtime warnings are given.', 'warning');
  }
}
