// Personal words live only in the page's storage and are never consulted in exam mode.
// The store with its editor is not part of the page yet; until then there are none.

import type { LexiconEntry } from './types';

export function lookupCustomWord(_word: string, _examActive: boolean): LexiconEntry | null {
  return null;
}
