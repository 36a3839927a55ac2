// The light/dark switch of the reading settings: flips the scheme the page shows now and
// stores the new one.

import { KEYS, readStored, writeStored } from './storage';

export function currentScheme(stored: string | null, systemDark: boolean): 'light' | 'dark' {
  if (stored === null) return systemDark ? 'dark' : 'light';
  return stored === 'dark' ? 'dark' : 'light';
}

/** Does nothing on a page without a color-scheme meta element. */
export function toggleColorScheme(doc: Document = document): void {
  const meta = doc.querySelector('meta[name="color-scheme"]');
  if (!meta) return;
  const systemDark =
    typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: dark)').matches;
  const next = currentScheme(readStored(KEYS.colorScheme), systemDark) === 'dark' ? 'light' : 'dark';
  writeStored(KEYS.colorScheme, next);
  meta.setAttribute('content', next);
}
