// What the page needs of the embedded lexicon without loading it: the row form, and the small
// source list and figures the about panel and the credits show. The rows themselves are in the
// chunk of embedded.ts.

import figuresJson from './data/figures.json';
import sourcesJson from './data/sources.json';
import type { CompactRow, EmbeddedEntry } from './model';

/** One source of the lexicon data, as the page's credits name it. */
export interface LexiconSource {
  name: string;
  /** The Debian package the data comes from, or "—" for data kept in this project. */
  package: string;
  licence: string;
  /** What the lexicon takes from it. */
  use: string;
}

/** The headword with every "æ" written "ae", "ø" "o" and "å" "a"; case is kept ("DNA" stays). */
export function normWord(word: string): string {
  return word.replaceAll('æ', 'ae').replaceAll('ø', 'o').replaceAll('å', 'a');
}

/**
 * A compact row in the common entry form: empty gender → null, empty note → no `dyslexia_note`,
 * empty example → no examples (a card would show an empty example otherwise).
 */
export function compactRowToEntry(row: CompactRow): EmbeddedEntry {
  const [word, phoneticKey, language, wordClass, gender, rank, definition, note, inflections, example] = row;
  const entry: EmbeddedEntry = {
    word,
    norm_word: normWord(word),
    phonetic_key: phoneticKey,
    language,
    word_class: wordClass,
    gender: gender === '' ? null : gender,
    frequency_rank: rank,
    inflections,
    definition,
    examples: example === '' ? [] : [example],
    synonyms: [],
  };
  if (note !== '') entry.dyslexia_note = note;
  return entry;
}

/** The sources of the lexicon data, from resources/lexicon/SOURCES.md, for the about panel's credits. */
export const LEXICON_SOURCES: readonly LexiconSource[] = sourcesJson as LexiconSource[];

/** This build's lexicon in figures, counted by the export from the whole lexicon database. */
export interface LexiconFigures {
  /** Bokmål and Nynorsk headwords. */
  headwords: number;
  /** Distinct inflected forms of those headwords. */
  inflectedForms: number;
  /** Foreign languages of the page with translations in the lexicon. */
  translationLanguages: number;
}

export const LEXICON_FIGURES: Readonly<LexiconFigures> = figuresJson as LexiconFigures;
