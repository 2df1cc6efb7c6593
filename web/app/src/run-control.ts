// The run control: " Save / run " computes a time step of the series; after each step the
// page asks whether to go on with the next, to change the input first, or to stop, and "Run to
// the end" computes the rest under a progress bar with a Stop button. The series' state is
// carried from step to step by the core, with the input changes typed between the steps.
import { App } from './app';
import { messageOf } from './core';
import { button, clear, h } from './dom';
import { withExtension } from './download';
import type { InputPageView } from './input-page';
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

export class RunControl {
  private series: Series | null = null;
  private seriesName = '';
  private newSeriesPending = true;
  // The warnings of the steps since they were last reported, reported once when a chain of
  // steps ends.
  private warnings: string[] = [];
  private stopRequested = false;
  private busy = false;

  constructor(
    private readonly app: App,
    private readonly input: InputPageView,
    private readonly output: OutputPageView,
  ) {
    input.onSaveRun = () => void this.saveRun();
    input.onOpened = () => this.newSeries();
  }

  private get panel(): HTMLElement {
    return this.input.runPanel;
  }

  private get resultName(): string {
    return withExtension(this.seriesName, '.res');
  }

  // Opening an input file: the next " Save / run " starts a new series.
  newSeries(): void {
    this.series?.close();
    this.series = null;
    this.newSeriesPending = true;
    clear(this.panel);
  }

  private setBusy(busy: boolean): void {
    this.busy = busy;
    this.input.setBusy(busy);
  }

  // " Save / run ": the page saved, then the next step of the series (the first of a new one
  // after an input file was opened or a series ended).
  async saveRun(): Promise<void> {
    if (this.busy) return;
    await this.step(async () => {
      const inp = await this.input.save();
      if (inp === null) {
        clear(this.panel);
        return null;
      }
      if (this.newSeriesPending || !this.series) {
        this.series?.close();
        this.seriesName = this.input.savedName();
        this.series = await this.app.core.series(inp, { name: this.seriesName });
        this.newSeriesPending = false;
        this.warnings = [];
      }
      return inp;
    });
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
      this.say(messageOf(e), 'error');
    } finally {
      this.setBusy(false);
    }
  }

  private async outcome(o: StepOutcome, inp: string): Promise<void> {
    switch (o.status) {
      case 'errors':
        this.say('One or more errors in the input were detected.', 'error');
        // A refused first step leaves no result; a later one keeps the records written.
        if (o.step <= 1 && o.over) this.newSeriesPending = true;
        await this.publish(false);
        this.output.showErrors(o.problems);
        this.reportWarnings();
        this.app.show('output');
        return;
      case 'failed':
        this.say(o.problems.join('\n'), 'error');
        this.newSeriesPending = true;
        await this.publish(true);
        this.reportWarnings();
        return;
      case 'bottom':
        this.newSeriesPending = o.over;
        await this.publish(true, bottomMessage);
        clear(this.panel);
        this.say(bottomMessage, 'warning');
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

  private endSeries(message: string): void {
    this.newSeriesPending = true;
    clear(this.panel);
    this.say(message, 'info');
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
        this.warnings.push(...outcome.warnings);
        bar.value = outcome.step;
        text.textContent = `Time step ${outcome.step} of ${outcome.steps}`;
        // Lets the page draw the bar and hear Stop between the steps.
        await new Promise((r) => setTimeout(r, 0));
      }
      await this.outcome(outcome, inp);
    } catch (e) {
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
