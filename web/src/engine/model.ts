// Shapes of the embedded lexicon the page's engine searches.

import type { BilingualEntry } from '../types';

/** One inflected form and its tag (a key of `INFLECTION_TAG_LABELS`). */
export type InflectionPair = [form: string, tag: string];

/** An entry in the common form the engine searches (snake-case keys, as the data is stored). */
export interface EmbeddedEntry {
  word: string;
  /** The headword with æ, ø, å written ae, o, a (case kept). */
  norm_word: string;
  /** The stored sound key; the engine compares it with the query's keys and never recomputes it. */
  phonetic_key: string;
  /** "nob" or "nno". */
  language: string;
  word_class: string;
  /** "m", "f", "n" or null. */
  gender: string | null;
  frequency_rank: number;
  inflections: InflectionPair[];
  /** Numbered lines "1. …" separated by line feeds (a single meaning may stand unnumbered). */
  definition: string;
  examples: string[];
  synonyms: string[];
  /** Parts joined with " • ": "Uttale: […]", "Opprinnelse: …", tips. Absent in compact rows without a note. */
  dyslexia_note?: string;
}

/**
 * A compact row: word, key, language, word class, gender ("" for none), frequency rank,
 * definition, note ("" for none), 1 to 5 inflections, one example phrase ("" for none).
 */
export type CompactRow = [
  word: string,
  phoneticKey: string,
  language: string,
  wordClass: string,
  gender: string,
  frequencyRank: number,
  definition: string,
  note: string,
  inflections: InflectionPair[],
  example: string,
];

/** What `createEngine` is built from. */
export interface EngineData {
  lexicon: readonly EmbeddedEntry[];
  bilingual: readonly BilingualEntry[];
}
