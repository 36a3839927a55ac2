// Rules both live-typing polls share: how many words are offered, the shortest word that gets
// suggestions, and the popup's settings read from storage.

import type { LanguageFilter } from '../settings/storage';
import { KEYS, parseLanguageFilter, readStored } from '../settings/storage';

export const MIN_WORD_CHARS = 2;

/** `liveTypingSuggestionCount` as a number (6 when not a number or 0), clamped to 3..10. */
export function suggestionCount(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  const wanted = Number.isFinite(n) && n !== 0 ? n : 6;
  return Math.min(10, Math.max(3, Math.trunc(wanted)));
}

/** Characters (not UTF-16 units) of the trimmed word. */
export const wordChars = (word: string): number => [...word].length;

export const longEnough = (word: string): boolean => wordChars(word) >= MIN_WORD_CHARS;

export const readVariantFilter = (): LanguageFilter => parseLanguageFilter(readStored(KEYS.languageFilter));

export const readPopupCompact = (): boolean => readStored(KEYS.popupCompact) === 'true';
export const readPopupPinned = (): boolean => readStored(KEYS.popupPinned) === 'true';
