// The core, through the JavaScript library copied beside the app (lib/kestramo.mjs), loaded
// once when the app starts.
import type { Kestramo, KestramoModule } from './kestramo-api';

let loading: Promise<Kestramo> | null = null;

export function loadCore(): Promise<Kestramo> {
  if (!loading) {
    const url = new URL('./lib/kestramo.mjs', document.baseURI).href;
    loading = (import(/* @vite-ignore */ url) as Promise<KestramoModule>).then((m) => m.load());
  }
  return loading;
}

// The message of whatever the library threw, for the page to show.
export function messageOf(e: unknown): string {
  if (e instanceof Error) return e.message;
  return String(e);
}
