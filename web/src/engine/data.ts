// The embedded lexicon. The JSON files under data/ are made by the lexicon build's web export
// (tools/lexicon/web-export/export.py) from resources/lumora_seed.db, so the page and the
// program share one source; they are build output and are not kept in the repository.

import type { BilingualEntry } from '../types';
import bilingualJson from './data/bilingual.json';
import lexiconJson from './data/lexicon.json';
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

const lexicon = lexiconJson as unknown as { rich: EmbeddedEntry[]; compact: CompactRow[] };

/** The frequent headwords with every field (full written articles, synonyms and notes). */
export const RICH_ENTRIES: readonly EmbeddedEntry[] = lexicon.rich;

/** The other written headwords as ten-value rows (see `CompactRow`). */
export const COMPACT_ROWS: readonly CompactRow[] = lexicon.compact;

/** The headword with every "æ" written "ae", "ø" "o" and "å" "a"; case is kept ("DNA" stays). */
export function normWord(word: string): string {
  return word.replaceAll('æ', 'ae').replaceAll('ø', 'o').replaceAll('å', 'a');
}

/** A compact row in the common entry form: empty gender → null, empty note → no `dyslexia_note`. */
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
    examples: [example],
    synonyms: [],
  };
  if (note !== '') entry.dyslexia_note = note;
  return entry;
}

/** The list the engine searches: the rich entries, then the compact rows in their order. */
export const EMBEDDED_LEXICON: readonly EmbeddedEntry[] = [...RICH_ENTRIES, ...COMPACT_ROWS.map(compactRowToEntry)];

/** Bilingual records; every field is present (empty texts and empty lists where there is nothing). */
export const BILINGUAL_ENTRIES: readonly BilingualEntry[] = bilingualJson as unknown as BilingualEntry[];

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
