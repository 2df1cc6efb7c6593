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
  error: boolean; // the report of a text that is not a whole number
  refused: boolean; // the value was not stored
}

// The input page without a window: the page's rules (the checks of the fields as they are
// left, the copy into the record), numbers shown with the page's decimal separator.
export interface InputPage {
  start(): PageState;
  open(text: string, name: string): { state: PageState; notes: string[] };
  setText(control: PageControlName, text: string): PageState;
  leave(control: PageControlName): FieldCheck;
  choose(control: PageControlName, index: number): PageState;
  // Copies the page into the record as " Save / run " does and gives the input file's text,
  // or the messages that keep it from being saved (a text that is not a number, the quick
  // check of the area fractions and the drain depth).
  save(): { inp: string; problems: string[] };
  state(): PageState;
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
  close(): void;
}

export interface RunResult {
  res: string;
  frq: string;
  status: string;
  steps: number;
  warnings: string[];
}

export interface GroupView {
  lines: string[]; // the group as text: the "Data from" line, the titles, the header, the rows
  grid: string[][]; // the table's cells, header row first, as the grid shows them
  clipboard: string; // the grid as the desktop copies it
}

export interface GraphPicture {
  svg: string;
  message: string; // why the graph was not drawn ("Only zero data present. Graph is not made")
}

export interface FitRow {
  symbol: string;
  n: number;
  rmse: number;
  bias: number;
  mae: number;
  nse: number;
  r2: number;
}

export interface CalibrationReport {
  report: string; // kestramo-cli calibrate -o's bytes
  fitted: string; // the fitted input file's text
  summary: string[];
  stopped: boolean;
}

export interface Kestramo {
  version?: string;
  check(text: string): string[] | Promise<string[]>;
  run(text: string, options?: { name?: string; changes?: string }): Promise<RunResult>;
  group(resText: string, key: string, options?: { format?: 'prn' | 'csv'; decimal?: string; name?: string }): string | Promise<string>;
  graphSvg(resText: string, key: string, options?: { decimal?: string; observed?: string; name?: string }): string | Promise<string>;
  table(resText: string): string | Promise<string>;
  compare(resText: string, observedCsv: string, options?: { name?: string }): FitRow[] | Promise<FitRow[]>;
  calibrate(
    text: string,
    observedCsv: string,
    fit: Record<string, [number, number]>,
    options?: {
      changes?: string;
      seed?: number;
      maxRuns?: number;
      name?: string;
      onProgress?: (done: number, planned: number) => void;
      signal?: AbortSignal;
    },
  ): Promise<CalibrationReport>;

  // For the app's pages.
  inputPage(options: { decimal: string }): InputPage | Promise<InputPage>;
  series(text: string, options: { name: string }): Series | Promise<Series>;
  groupView(resText: string, key: string, options: { decimal: string; name: string }): GroupView | Promise<GroupView>;
  graph(resText: string, key: string, options: { decimal: string; observed?: string; name: string }): GraphPicture | Promise<GraphPicture>;
}

export interface KestramoModule {
  load(options?: Record<string, unknown>): Promise<Kestramo>;
}
