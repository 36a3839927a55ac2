// The page's own dictionary engine, used in browser mode and whenever a native lexicon
// command fails. The embedded lexicon it searches is a chunk of its own, loaded on first use:
// a browser asks for it at start, the desktop program only when the native lexicon cannot
// answer, so its windows never parse it otherwise. `createEngine` builds an engine over other
// data (tests, small fixtures).

import type { BilingualEntry, CrossRef, LocalLexiconEntry, PredictionItem } from '../types';
import { parallelReferences, type Engine } from './createEngine';

export { createEngine, NYNORSK_PARALLELS, parallelReferences } from './createEngine';
export type { Engine } from './createEngine';
export { phoneticKey, phoneticKeys, weightedDistance } from './phonetic';
export { scrubPersonalData } from './scrub';
export { LEXICON_FIGURES, LEXICON_SOURCES, compactRowToEntry, normWord } from './data';
export type { LexiconFigures, LexiconSource } from './data';
export type { CompactRow, EmbeddedEntry, EngineData, InflectionPair } from './model';

let loading: Promise<Engine> | null = null;

/**
 * The engine over the embedded lexicon, loaded and built once. A failed load (offline before
 * the chunk was ever cached) is not kept: the next question tries again.
 */
export function loadEmbeddedEngine(): Promise<Engine> {
  loading ??= import('./embedded').then(
    (m) => m.engine,
    (err: unknown) => {
      loading = null;
      throw err;
    },
  );
  return loading;
}

/** Asks the embedded engine; without it (the chunk could not be loaded) the answer is `none`. */
async function ask<T>(question: (engine: Engine) => T, none: T): Promise<T> {
  try {
    return question(await loadEmbeddedEngine());
  } catch {
    return none;
  }
}

/** At most 6 suggestions for a query; filter "all", "nob" or "nno". */
export const predictLocal = (query: string, languageFilter: string): Promise<PredictionItem[]> =>
  ask((e) => e.predictLocal(query, languageFilter), []);

/** The entry of a word, or null; language "nno" prefers Nynorsk, anything else Bokmål. */
export const lookupLocal = (word: string, language?: string): Promise<LocalLexiconEntry | null> =>
  ask((e) => e.lookupLocal(word, language), null);

/** At most 16 bilingual records for a query and target language ("all" or "no" for every language). */
export const lookupBilingualLocal = (query: string, targetLang?: string): Promise<BilingualEntry[]> =>
  ask((e) => e.lookupBilingualLocal(query, targetLang), []);

/** At most 12 full-text hits, translations first. */
export const searchFulltextLocal = (query: string, languageFilter?: string): Promise<PredictionItem[]> =>
  ask((e) => e.searchFulltextLocal(query, languageFilter), []);

/** At most 4 Bokmål/Nynorsk cross references of a word. */
export const crossReferences = (word: string, language: string): Promise<CrossRef[]> =>
  ask((e) => e.crossReferences(word, language), parallelReferences(word, language));
