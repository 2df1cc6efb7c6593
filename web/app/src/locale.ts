// The browser language's decimal separator: numbers on screen and in group files use it, as
// the desktop uses the locale's; input, result and frequency files always have a point.
export function decimalSeparator(language: string = navigator.language): '.' | ',' {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part?.value === ',' ? ',' : '.';
  } catch {
    return '.';
  }
}

// A number as the screen shows it: the shortest form that reads back the same, up to 15
// significant digits, with the browser language's separator (for tables of statistics).
export function screenNumber(x: number, decimal: string): string {
  if (!Number.isFinite(x)) return '';
  const text = String(Number(x.toPrecision(15)));
  return decimal === ',' ? text.replace('.', ',') : text;
}
