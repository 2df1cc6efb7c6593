// Downloads: a file made in the browser, named as the desktop names its files.
export function download(name: string, data: string | Blob, type = 'text/plain'): void {
  const blob = typeof data === 'string' ? new Blob([fileBytes(data) as BlobPart], { type }) : data;
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// Texts go to the library and come back as JavaScript strings, which it holds as UTF-8 bytes:
// a file is read and written as UTF-8 (the example files and the core's texts are ASCII).
export function fileBytes(text: string): Uint8Array {
  return new TextEncoder().encode(text);
}

export async function fileText(file: Blob): Promise<string> {
  return new TextDecoder('utf-8').decode(await file.arrayBuffer());
}

// A file name's part before its extension.
export function baseName(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// The name with its extension replaced, as the desktop names the files of a series.
export function withExtension(name: string, ext: string): string {
  return baseName(name) + ext;
}
