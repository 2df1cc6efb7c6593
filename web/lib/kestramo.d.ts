// Kestramo in JavaScript: the types of kestramo.mjs.

/** A text argument: a string, or a file's bytes as they are. */
export type Text = string | Uint8Array | ArrayBuffer;

/** An error with the program's own message. */
export class KestramoError extends Error {
  /** For a result text that ended early or held a bad cell: the group of the steps before it. */
  text?: string;
}
/** A text that should have been a number; the message names the file, line, text and field. */
export class ConversionError extends KestramoError {}
/** A scenario that cannot run: problems holds the lines of the checks that refused it. */
export class InputError extends KestramoError {
  problems: string[];
}
/** A schedule, observations or a calibration that cannot be used (file, line and column). */
export class StudyError extends KestramoError {}

export interface LoadOptions {
  /** Where kestramo.wasm is (a URL), its bytes or a compiled module; by default beside kestramo.mjs. */
  wasm?: string | URL | Uint8Array | ArrayBuffer | WebAssembly.Module;
}

export interface SymbolInfo {
  symbol: string;
  kind: 'input' | 'output';
  type: 'text' | 'real' | 'integer';
  perSeason: boolean;
  /** "per step": per time step of the scenario's kind; empty for keys and texts. */
  unit: string;
  longName: string;
  description: string;
  /** When the value applies ("A > 0 and B < 1"); empty: always. */
  applies: string;
  /** An input's text on the input page before any file is opened. */
  default: string;
  /** An input's label on the input page. */
  pageLabel: string;
  /** An input's numbered group in the input file; 0 for none. */
  inputGroup: number;
  /** An output's value line in a result record; 0 for none. */
  resultLine: number;
}

export interface OutputGroup {
  key: string;
  caption: string;
  title: string;
  /** The output symbols of its table, in its order. */
  symbols: string[];
  /** It shows the water table as a level (the depth negated). */
  waterLevel: boolean;
}

/** Values by input symbol: texts for the titles and Tst, numbers for the rest. */
export type ScenarioValues = Record<string, string | number>;

export interface FileNameOptions {
  /** The file's name, as the texts and the messages call it (a folder is left out). */
  name?: string;
}

/** Input changes between steps: a schedule's CSV text, or {step: {symbol: value}}. */
export type Changes = Text | Record<number | string, Record<string, number>>;

export interface RunOptions extends FileNameOptions {
  changes?: Changes;
  /** How messages name the schedule; "changes.csv" unless given. */
  changesName?: string;
}

export interface RunResult {
  /** The result file's text, as kestramo-cli run writes it (naming name); empty when nothing ran. */
  res: string;
  /** The frequency file's text. */
  frq: string;
  status: 'ok' | 'input errors' | 'bottom reached' | 'step failed';
  /** The time steps computed. */
  steps: number;
  /** The runtime warnings of the steps, one line each. */
  warnings: string[];
  /** What the readers have to say of the input file and of the schedule. */
  notes: string[];
  /** Values beyond their physical bounds, where they first appear. */
  boundsNotes: string[];
  /** Why the run was refused or failed: the error list's lines. */
  errors: string[];
  /** The run in one line: empty when it is ok. */
  message: string;
  /** The step of a refused change of the schedule; 0: the scenario itself. */
  refusedStep: number;
}

export interface GroupOptions extends FileNameOptions {
  /** "prn": the group file as the desktop saves it (the default); "csv": the group as CSV. */
  format?: 'prn' | 'csv';
  /** The group file's decimal separator. */
  decimal?: '.' | ',';
}

export interface GraphOptions extends FileNameOptions {
  /** The value axis' decimal separator. */
  decimal?: '.' | ',';
  /** Field observations (CSV) to draw over the lines. */
  observed?: Text;
  observedName?: string;
}

export interface CompareOptions extends FileNameOptions {
  observedName?: string;
}

export interface CalibrationProgress {
  /** The runs made so far. */
  done: number;
  /** The most runs planned. */
  planned: number;
}

export interface CalibrateOptions extends RunOptions {
  observedName?: string;
  /** The seed of the samples (0 to 2**53 - 1); 1 unless given. */
  seed?: number;
  /** The most runs; 200 per parameter and 200 more, and those of the profiles and the uncertainty, unless given. */
  maxRuns?: number;
  /** Behavioural runs have an objective at most this many times the best; the F-test's bound at 95 % unless given. */
  behavioural?: number;
  onProgress?: (progress: CalibrationProgress) => void;
  /** Stops the search; the calibration then reports the best so far. */
  signal?: AbortSignal;
}

export interface CalibrationResult {
  /** kestramo-cli calibrate's report (-o REPORT.csv). */
  report: string;
  /** Every run (--runs RUNS.csv). */
  runs: string;
  /** The fitted scenario's input file (--write-inp). */
  fitted: string;
  /** The summary kestramo-cli calibrate prints. */
  summary: string[];
  /** A parameter on a bound or not identifiable. */
  warnings: string[];
  notes: string[];
  /** The search was stopped: the report gives the best so far. */
  stopped: boolean;
  runCount: number;
  /** The fitted values, as the input file holds them. */
  values: Record<string, number>;
  objective: number;
  baseObjective: number;
}

/** The input page's state: by control ("AreaA", "Drainage", ..., "Line14"). */
export interface PageState {
  texts: Record<string, string>;
  /** A list's item. */
  indexes: Record<string, number>;
  enabled: Record<string, boolean>;
}

/** The input page without a window, under the desktop page's rules. */
export interface InputPage {
  /** The page as the program starts: the start texts, "Chi" and "Cx0" greyed. */
  start(): Promise<PageState>;
  /** An input file's text opened on the page. */
  open(text: Text, options?: FileNameOptions): Promise<{ state: PageState; notes: string[] }>;
  /** A text typed into an edit; for "WellsPump" its rule for a new text runs at once. */
  setText(control: string, text: string): Promise<PageState>;
  /** The control is left, so that its check runs; message: what the check said. */
  leave(control: string): Promise<{ state: PageState; message: string; notWholeNumber: boolean; refused: boolean }>;
  /** An item of a list chosen. */
  choose(control: string, index: number): Promise<PageState>;
  /** The page copied into the record as " Save / run " does: inp is the input file's text when problems is empty. */
  save(): Promise<{ state: PageState; inp: string; problems: string[] }>;
  state(): Promise<PageState>;
  close(): Promise<void>;
}

/** An output group as the output page shows it. */
export interface GroupView {
  /** The group as the page's text box shows it: the "Data from" line, the titles, the header, the rows. */
  lines: string[];
  /** The grid's cells row by row, the header row first. */
  grid: string[][];
  /** The grid as "to Clipboard" copies it: cells separated by tabs, rows by a carriage return. */
  clipboard: string;
}

/** A group file (.prn) as "Group file" opens it. */
export interface GroupFileView {
  /** The file's lines, as the page's text box shows them. */
  lines: string[];
  /** The group's key ("CrA", ...); empty when the text holds no group to show as a table and a graph. */
  key: string;
  /** The table's cells row by row, the header row first, as groupView gives a group's. */
  grid: string[][];
  /** The table as "to Clipboard" copies it. */
  clipboard: string;
  /** Why there is no table: "This frequency group file is only meant for spreadsheet use. Graph cannot be made", a file that ends early, a cell that is not a number; empty otherwise. */
  message: string;
}

export type StepStatus = 'continue' | 'ended' | 'bottom' | 'errors' | 'failed';

export interface StepOutcome {
  /** "continue": more steps to go; "ended": the last step was computed; "bottom": the water table reached the bottom of the aquifer; "errors": a check refused (problems); "failed": the step failed (problems). */
  status: StepStatus;
  /** The time step just computed, numbered as the desktop's messages number it; 0 when none was. */
  step: number;
  /** The series' number of time steps (Nm). */
  steps: number;
  /** No further step can be computed in this series (after "bottom" or a refused later step, until goOn()). */
  over: boolean;
  /** The runtime warnings of this step, one line each. */
  warnings: string[];
  /** The error list's lines when the input was refused; a failed step's message. */
  problems: string[];
  /** What a user should know of the change and of values beyond their physical bounds. */
  notes: string[];
}

/** A series one time step at a time, with input changes between the steps. */
export interface Series {
  /** Types the values of text (the input page saved as an input file's text) that differ, then computes the next step. */
  next(text: Text): Promise<StepOutcome>;
  /** The series' result and frequency texts so far. */
  texts(): Promise<{ res: string; frq: string }>;
  /** Where the series stands after its last step, as a state file's text (options.after of a series that goes on from there); null before the first step. */
  end(): Promise<string | null>;
  /** After "bottom", or "errors" at a step after the first, the series goes on once the input is mended, as on the desktop; false when it cannot. */
  goOn(): Promise<boolean>;
  close(): void;
}

export interface SeriesOptions extends FileNameOptions {
  /** Where another series ended (its end(), or a state file's text): this series goes on from there as one unbroken series (a chain, as kestramo-cli run --after). */
  after?: Text;
  /** A series that ended or was stopped: this series is the desktop program's next series after it, from its engine's state (its record 0 reports that state; the ponding water starts anew). */
  following?: Series;
}

export interface Kestramo {
  readonly version: string;
  symbols(): SymbolInfo[];
  outputGroups(): OutputGroup[];
  readScenario(text: Text, options?: FileNameOptions): Promise<{ values: ScenarioValues; notes: string[] }>;
  writeScenario(values: ScenarioValues): Promise<string>;
  check(text: Text, options?: FileNameOptions): Promise<{ problems: string[]; notes: string[] }>;
  run(text: Text, options?: RunOptions): Promise<RunResult>;
  group(resText: Text, key: string, options?: GroupOptions): Promise<string>;
  graphSvg(resText: Text, key: string, options?: GraphOptions): Promise<string>;
  groupView(resText: Text, key: string, options?: { decimal?: '.' | ','; name?: string }): Promise<GroupView>;
  groupFile(text: Text, options?: { decimal?: '.' | ','; name?: string }): Promise<GroupFileView>;
  groupFileGraphSvg(text: Text, options?: GraphOptions): Promise<string>;
  series(text: Text, options?: SeriesOptions): Promise<Series>;
  table(resText: Text, options?: FileNameOptions): Promise<string>;
  compare(resText: Text, observedCsv: Text, options?: CompareOptions): Promise<string>;
  calibrate(
    text: Text,
    observedCsv: Text,
    fit: Record<string, [number, number]>,
    options?: CalibrateOptions,
  ): Promise<CalibrationResult>;
  /** The input page without a window, its numbers shown with options.decimal. */
  inputPage(options?: { decimal?: '.' | ',' }): Promise<InputPage>;
  /** Ends the library's worker. */
  close(): void;
}

export function load(options?: LoadOptions): Promise<Kestramo>;
