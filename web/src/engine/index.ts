// The page's own dictionary engine, used in browser mode and whenever a native lexicon
// command fails. The embedded lexicon is not part of the page yet: until it is, every
// question is answered with no hits, so the callers' fallback paths already run as they will.

import type { BilingualEntry, CrossRef, LexiconEntry, PredictionItem } from '../types';

export function predictLocal(_query: string, _languageFilter: string): PredictionItem[] {
  return [];
}

export function searchFulltextLocal(_query: string, _languageFilter = 'all'): PredictionItem[] {
  return [];
}

export function lookupLocal(_word: string, _language = 'all'): LexiconEntry | null {
  return null;
}

export function lookupBilingualLocal(_query: string, _targetLang = 'all'): BilingualEntry[] {
  return [];
}

export function crossReferences(_word: string, _language: string): CrossRef[] {
  return [];
}
