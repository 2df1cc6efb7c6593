// A scenario shared as a link: the input file's text compressed (deflate) into the address's
// fragment, which browsers never send to a server. "#inp=" and the compressed bytes in the
// URL-safe base64 alphabet; "&name=" the file's name.
import { fileBytes } from './download';

async function pipe(bytes: Uint8Array, stream: CompressionStream | DecompressionStream): Promise<Uint8Array> {
  const out = new Blob([bytes as BlobPart]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

function toBase64Url(bytes: Uint8Array): string {
  let s = '';
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text: string): Uint8Array {
  const s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(s, (c) => c.charCodeAt(0));
}

export async function shareFragment(inp: string, name: string): Promise<string> {
  const packed = await pipe(fileBytes(inp), new CompressionStream('deflate-raw'));
  return `#inp=${toBase64Url(packed)}&name=${encodeURIComponent(name)}`;
}

// The scenario of a shared link's fragment; null when the fragment holds none. Throws when it
// holds one that cannot be read.
export async function sharedScenario(fragment: string): Promise<{ inp: string; name: string } | null> {
  const params = new URLSearchParams(fragment.replace(/^#/, ''));
  const packed = params.get('inp');
  if (packed === null) return null;
  let bytes: Uint8Array;
  try {
    bytes = await pipe(fromBase64Url(packed), new DecompressionStream('deflate-raw'));
  } catch {
    throw new Error('The link does not hold a scenario that can be read: it may have been cut short.');
  }
  const name = (params.get('name') ?? 'shared.inp').replace(/[\\/\0-\x1f]/g, '_') || 'shared.inp';
  return { inp: new TextDecoder('utf-8').decode(bytes), name };
}
