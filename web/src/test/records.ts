// Small records for the dictionary tests: a bilingual entry from Norwegian, with overrides.

import type { BilingualEntry } from '../types';

export const bilingualEntry = (over: Partial<BilingualEntry> = {}): BilingualEntry => ({
  sourceWord: 'skole',
  sourceLang: 'no',
  targetLang: 'en',
  translation: 'school',
  transliteration: null,
  wordClass: 'substantiv',
  exampleSource: null,
  exampleTarget: null,
  usageNote: null,
  conjugations: [],
  ...over,
});
