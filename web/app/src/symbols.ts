// What the app shows of the symbols, as the symbol table of the core gives it: the input
// page's controls with their captions and explanations, and the two symbol lists.
import table from '../../../src/scenario/symbols.json';

interface ListEntry {
  order: number;
  lines: string[];
  name?: string;
  gap?: string;
  times?: number;
  blankBefore?: boolean;
}

interface SymbolRow {
  symbol: string;
  kind: 'input' | 'output';
  type: string;
  unit: string;
  name: string;
  description: string;
  default?: string;
  page?: {
    control: string;
    name: string;
    caption: string;
    kind: 'Text' | 'Real' | 'Integer' | 'List';
    explanation?: string;
    fieldExplanation?: string;
  };
  list?: ListEntry;
}

const rows = (table as { symbols: SymbolRow[] }).symbols;

export type ControlKind = 'text' | 'real' | 'integer' | 'list';

export interface PageControl {
  control: string; // "AreaA"
  symbol: string; // "A"
  name: string; // "AreaAEdit"
  caption: string; // "A"
  kind: ControlKind;
  items: string[]; // a list's items
  labelExplanation: string;
  fieldExplanation: string;
  hint: string; // the titles' hints
  unit: string;
  longName: string;
}

const noYes = ['no', 'yes'];
const timeSteps = ['month', 'week', 'day'];

export const pageControls: PageControl[] = rows
  .filter((r) => r.kind === 'input' && r.page)
  .map((r) => {
    const p = r.page!;
    const explanation = p.explanation ?? '';
    return {
      control: p.control,
      symbol: r.symbol,
      name: p.name,
      caption: p.caption,
      kind: p.kind.toLowerCase() as ControlKind,
      items: p.kind === 'List' ? (p.control === 'TimeStep' ? timeSteps : noYes) : [],
      labelExplanation: explanation,
      fieldExplanation: p.fieldExplanation ?? explanation,
      hint:
        p.control === 'Title1'
          ? 'The title also appears in the graphics'
          : p.control === 'Title2'
            ? 'This title also appears in the graphics'
            : '',
      unit: r.unit,
      longName: r.name,
    };
  });

export const controlOf = new Map(pageControls.map((c) => [c.control, c]));

// The heading of the drainage section, greyed with the drainage fields.
export const drainageHeading = '14 Drainage system properties , control and reuse parameters';

// The sections of the input page, top to bottom, as the desktop's page has them.
export const sections: { heading: string; controls: string[]; columns?: number }[] = [
  { heading: '1 Titles', controls: ['Title1', 'Title2'] },
  { heading: '2 Area, number and kind of time steps, presence of drains', controls: ['TotArea', 'Months', 'TimeStep', 'Drainage'] },
  { heading: '3 Irrigated area fractions and rice crops', controls: ['AreaA', 'AreaB', 'RiceA', 'RiceB'] },
  { heading: '4 Canal losses and bypass', controls: ['Losses', 'Bypass'] },
  { heading: '5 Field irrigation, rain and evaporation', controls: ['IrrA', 'IrrB', 'Rain', 'EvapA', 'EvapB', 'EvapU'] },
  { heading: '6 Storage efficiencies', controls: ['StorEffA', 'StorEffB', 'StorEffU'] },
  { heading: '7 Ground water flow through the aquifer', controls: ['GrwtIn', 'GrwtOut'] },
  { heading: '8 Surface water', controls: ['SurfDrA', 'SurfDrB', 'SurfInU', 'SurfOutU'] },
  { heading: '9 Wells', controls: ['WellsPump', 'WellsUse'] },
  {
    heading: '10 Soil layers: thickness, total and drainable porosity, leaching efficiency',
    controls: [
      'RootZone', 'TransZone', 'AquifZone', 'TotPorRoot', 'TotPorTrans', 'TotPorAquif',
      'EffPorRoot', 'EffPorTrans', 'EffPorAquif', 'LeachEffRoot', 'LeachEffTrans', 'LeachEffAquif',
    ],
    columns: 3,
  },
  { heading: '11 Water table', controls: ['DepthWT', 'CritDepth'] },
  { heading: '12 Salinity of incoming water', controls: ['IrrSal', 'GrwtSalIn', 'RainSal'] },
  {
    heading: '13 Initial salinities',
    controls: ['InitSalRootA', 'InitSalRootB', 'InitSalRootU', 'InitSalTrans', 'InitSalTransA', 'InitSalTransB', 'InitSalAquif'],
  },
  { heading: drainageHeading, controls: ['DrainDepth', 'QH1', 'QH2', 'DrControl', 'DrReuse'] },
];

export const explainStart1 = 'When not applicable, values may be -1.';
export const explainStart2 = 'Click in a data field or on its label to see the explanation';

// The cut of an explanation over the two boxes: the first 70 characters above, the rest below.
export function splitExplanation(text: string): { upper: string | null; lower: string } {
  const cut = 70;
  if (text.length <= cut) return { upper: null, lower: text };
  return { upper: text.slice(0, cut), lower: text.slice(cut) };
}

function layout(kind: 'input' | 'output', indent: string): string[] {
  const listed = rows.filter((r) => r.kind === kind && r.list && r.list.order > 0).sort((a, b) => a.list!.order - b.list!.order);
  const out: string[] = [];
  for (const r of listed) {
    const e = r.list!;
    if (e.blankBefore) out.push('');
    for (let time = 0; time < (e.times ?? 1); ++time) {
      e.lines.forEach((line, i) => out.push(i === 0 ? (e.name ?? r.symbol) + (e.gap ?? '\t') + line : indent + line));
    }
  }
  return out;
}

// The input symbol list and the output symbol list, line by line.
export function inputSymbolLines(): string[] {
  return ['', ' '.repeat(33) + 'LIST OF SYMBOLS OF INPUT DATA', '', ...layout('input', ' '.repeat(14))];
}

export function outputSymbolLines(): string[] {
  const indent = ' '.repeat(15);
  return [indent + 'LIST OF SYMBOLS OF OUTPUT DATA', indent + '(equation numbers refer to the Tessmir manual)', '', ...layout('output', ' '.repeat(16))];
}

// The input symbols a calibration may fit: the real fields of the input page.
export const fittable = pageControls.filter((c) => c.kind === 'real').map((c) => c.symbol);

export interface OutputCategory {
  caption: string;
  key: string | null; // null: the frequency of salinity
}

// The twelve output categories of the output page, in their order.
export const outputCategories: OutputCategory[] = [
  { caption: ' Soil salinities rootzone           ', key: 'CrA' },
  { caption: 'Other salinities               ', key: 'Cxf' },
  { caption: 'Salt storage at soil surface (Zs)', key: 'Zs' },
  { caption: 'Drain and well discharge     ', key: 'Gd' },
  { caption: 'Depth of the water table (Dw) ', key: 'Dw' },
  { caption: 'Percolation from the root zone      ', key: 'LrA' },
  { caption: 'Capillary rise into the rootzone     ', key: 'RrA' },
  { caption: 'Canal/field irrigation, bypass      ', key: 'It' },
  { caption: 'Irrigation efficiency/sufficiency ', key: 'FfA' },
  { caption: 'Actual evaporation fallow land ', key: 'EaU' },
  { caption: 'Crop area fractions', key: 'A' },
  { caption: 'See the frequency of salinity       ', key: null },
];
