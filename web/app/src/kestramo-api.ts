// What the app uses of the JavaScript library build-web/lib/kestramo.mjs (its load() and the
// object it resolves to). The library's own kestramo.d.ts is the reference; this is the part
// the app calls, so that the app type-checks on its own. LIBRARY.md beside the app's sources
// says what each call must give.

export type PageControlName = string; // "AreaA", "Drainage", ... as the page table names them

export interface PageState {
  texts: Record<PageControlName, string>;
  indexes: Record<PageControlName, number>; // the drop-down lists' items
  enabled: Record<PageControlName, boolean>;
}

export interface FieldCheck {
  state: PageState;
  message: string; // what the field's check says; empty when nothing
  notWholeNumber: boolean; // the report of a text that is not a whole number
  refused: boolean; // the value was not stored
}

// The input page without a window: the page's rules (the checks of the fields as they are
// left, the copy into the record), numbers shown with the page's decimal separator.
export interface InputPage {
  start(): Promise<PageState>;
  open(text: Text, options: { name: string }): Promise<{ state: PageState; notes: string[] }>;
  setText(control: PageControlName, text: string): Promise<PageState>;
  leave(control: PageControlName): Promise<FieldCheck>;
  choose(control: PageControlName, index: number): Promise<PageState>;
  // Copies the page into the record as " Save / run " does and gives the input file's text,
  // or the messages that keep it from being saved (a text that is not a number, the quick
  // check of the area fractions and the drain depth).
  save(): Promise<{ inp: string; problems: string[] }>;
  state(): Promise<PageState>;
}

export type StepStatus = 'continue' | 'ended' | 'bottom' | 'errors' | 'failed';

export interface StepOutcome {
  status: StepStatus;
  step: number; // the time step just computed (0 when none was)
  steps: number; // Ntst of the series
  over: boolean; // no further step can be computed in this series
  warnings: string[]; // the runtime warnings of this step, one line each
  problems: string[]; // the error list's lines when the input was refused; a failed step's message
  notes: string[];
}

// A series one time step at a time, with input changes between the steps.
export interface Series {
  next(text: string): Promise<StepOutcome>;
  // The series' result and frequency texts so far, as the desktop's files hold them.
  texts(): Promise<{ res: string; frq: string }>;
  // Where the series stands after its last step (a state file's text); null before the first.
  end(): Promise<string | null>;
  // After "bottom" or a refused later step: the series goes on once the input is mended.
  goOn(): Promise<boolean>;
  close(): void;
}

export interface RunResult {
  res: string;
  frq: string;
  status: 'ok' | 'input errors' | 'bottom reached' | 'step failed';
  steps: number;
  warnings: string[];
  errors: string[];
}

export interface GroupView {
  lines: string[]; // the group as text: the "Data from" line, the titles, the header, the rows
  grid: string[][]; // the table's cells, header row first, as the grid shows them
  clipboard: string; // the grid as the desktop copies it
}

// A group file as "Group file" opens it: key empty (and message the reason) when it holds no
// group to show as a table and a graph.
export interface GroupFileView extends GroupView {
  key: string;
  message: string;
}

export interface CalibrationReport {
  report: string; // kestramo-cli calibrate -o's bytes
  fitted: string; // the fitted input file's text
  summary: string[];
  warnings: string[];
  stopped: boolean;
}

type Text = string | Uint8Array;

export interface Kestramo {
  readonly version: string;
  check(text: Text, options?: { name?: string }): Promise<{ problems: string[]; notes: string[] }>;
  run(text: Text, options?: { name?: string; changes?: Text }): Promise<RunResult>;
  group(resText: Text, key: string, options?: { format?: 'prn' | 'csv'; decimal?: '.' | ','; name?: string }): Promise<string>;
  // Throws with the reason when there is nothing to draw.
  graphSvg(resText: Text, key: string, options?: { decimal?: '.' | ','; observed?: Text; observedName?: string; name?: string }): Promise<string>;
  table(resText: Text, options?: { name?: string }): Promise<string>;
  // kestramo-cli compare's CSV table.
  compare(resText: Text, observedCsv: Text, options?: { name?: string; observedName?: string }): Promise<string>;
  calibrate(
    text: Text,
    observedCsv: Text,
    fit: Record<string, [number, number]>,
    options?: {
      name?: string;
      observedName?: string;
      seed?: number;
      maxRuns?: number;
      onProgress?: (progress: { done: number; planned: number }) => void;
      signal?: AbortSignal;
    },
  ): Promise<CalibrationReport>;

  // For the app's pages.
  inputPage(options: { decimal: '.' | ',' }): Promise<InputPage>;
  // following: the desktop's next series after that one, from its engine's state.
  series(text: Text, options: { name: string; following?: Series | null }): Promise<Series>;
  groupView(resText: Text, key: string, options: { decimal: '.' | ','; name: string }): Promise<GroupView>;
  groupFile(text: Text, options: { decimal: '.' | ','; name: string }): Promise<GroupFileView>;
  // Throws with the reason when there is nothing to draw.
  groupFileGraphSvg(text: Text, options: { decimal: '.' | ','; observed?: Text; observedName?: string; name: string }): Promise<string>;
}

export interface KestramoModule {
  load(options?: Record<string, unknown>): Promise<Kestramo>;
}
