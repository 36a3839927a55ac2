// The entry card's texts that need no screen.

import { foreignLanguage } from '../lang';
import type { LexiconEntry } from '../types';
import { dictionaryName } from './parts';

/** The Norwegian label of a foreign language, or its upper-case code. */
export const foreignLabel = (code: string) => foreignLanguage(code)?.label ?? code.toUpperCase();

/** "{variant} • {wordClass}" and " ({gender}.)" when a gender is set. */
export function entryBadgeText(entry: Pick<LexiconEntry, 'language' | 'wordClass' | 'gender'>): string {
  const variant = entry.language === 'nob' ? 'Bokmål' : 'Nynorsk';
  return `${variant} • ${entry.wordClass}${entry.gender ? ` (${entry.gender}.)` : ''}`;
}

/** The source line: the dictionary standard of the entry's language and the lexicon's sources. */
export function sourceCredit(language: string): string {
  return (
    `Rettskriving etter ${dictionaryName(language)}. Kilder: Apertium Nynorsk–Bokmål (GPL-2+), ordlistene og ` +
    'synonymordboka fra spell-norwegian (GPL-2+ / GPL-2), FreeDict engelsk–norsk (CC BY-SA 3.0), ' +
    'FrequencyWords norsk 50k (CC BY-SA 4.0) og Lumoras egne artikler.'
  );
}
