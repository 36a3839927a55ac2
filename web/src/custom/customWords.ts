// Personal words: subject terms and memory rules a pupil or teacher adds. They live only in this
// machine's page storage (the native lexicon never sees them), are scrubbed of personal data
// before they are stored, and are never used while exam mode is active.

import { scrubPersonalData } from '../engine';
import { KEYS, readStored } from '../settings/storage';
import type { LexiconEntry, PredictionItem } from '../types';

export const MAX_CUSTOM_WORDS = 200;
export const CUSTOM_MATCH_REASON = 'Eget ord';
export const CUSTOM_NOTE = 'Egendefinert ord lagret lokalt på denne maskinen (skjules automatisk under eksamen).';
export const CUSTOM_WORD_CLASSES = ['fagbegrep', 'substantiv', 'verb', 'adjektiv'] as const;

export interface CustomWord {
  id: string;
  word: string;
  language: string;
  wordClass: string;
  definition: string;
  example?: string;
}

export interface NewCustomWord {
  word: string;
  language: string;
  wordClass?: string;
  definition: string;
  example?: string;
}

/** A save that storage refused (full or blocked); the caller keeps what the user typed. */
export class CustomWordStoreError extends Error {}

function isRecord(value: unknown): value is CustomWord {
  if (!value || typeof value !== 'object') return false;
  const r = value as Record<string, unknown>;
  return (
    typeof r.id === 'string' &&
    typeof r.word === 'string' &&
    typeof r.language === 'string' &&
    typeof r.wordClass === 'string' &&
    typeof r.definition === 'string' &&
    (r.example === undefined || typeof r.example === 'string')
  );
}

/** The stored words, newest first; a text that does not parse counts as none. */
export function loadCustomWords(): CustomWord[] {
  const text = readStored(KEYS.customWords);
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    // A record of another shape would break every view that reads it; it is left out.
    return Array.isArray(parsed) ? parsed.filter(isRecord) : [];
  } catch {
    return [];
  }
}

function store(list: CustomWord[]): void {
  try {
    window.localStorage.setItem(KEYS.customWords, JSON.stringify(list));
  } catch {
    throw new CustomWordStoreError('Kunne ikke lagre ordet: lagringsplassen på denne maskinen er full eller sperret.');
  }
}

const ID_CHARS = '0123456789abcdefghijklmnopqrstuvwxyz';

function newId(): string {
  let tail = '';
  for (let i = 0; i < 4; i++) tail += ID_CHARS[Math.floor(Math.random() * ID_CHARS.length)];
  return `${Date.now()}-${tail}`;
}

const scrub = (text: string) => scrubPersonalData(text.trim()).sanitizedText;

/**
 * Stores a word first in the list, replacing every stored record of the same word (ignoring
 * case) and language; the oldest fall out past 200. Throws CustomWordStoreError when storage
 * refuses the write.
 */
export function saveCustomWord({ word, language, wordClass, definition, example }: NewCustomWord): CustomWord[] {
  const record: CustomWord = {
    id: newId(),
    word: scrub(word),
    language,
    wordClass: wordClass || 'fagbegrep',
    definition: scrub(definition),
  };
  const cleanExample = example === undefined ? '' : scrub(example);
  if (cleanExample !== '') record.example = cleanExample;
  const key = record.word.toLowerCase();
  const kept = loadCustomWords().filter((r) => !(r.word.toLowerCase() === key && r.language === language));
  const list = [record, ...kept].slice(0, MAX_CUSTOM_WORDS);
  store(list);
  return list;
}

export function deleteCustomWord(id: string): CustomWord[] {
  const list = loadCustomWords().filter((r) => r.id !== id);
  store(list);
  return list;
}

/** Personal hits for the search, in store order; none in exam mode or for a blank query. */
export function searchCustomWords(
  query: string,
  examActive: boolean,
  language = 'all',
  scope: 'headword' | 'all_text' = 'headword',
): PredictionItem[] {
  const q = query.trim().toLowerCase();
  if (examActive || q === '') return [];
  return loadCustomWords()
    .filter((r) => language === 'all' || r.language === language)
    .filter(
      (r) =>
        r.word.toLowerCase().includes(q) ||
        (scope === 'all_text' &&
          (r.definition.toLowerCase().includes(q) || (r.example ?? '').toLowerCase().includes(q))),
    )
    .map((r) => ({
      word: r.word,
      language: r.language,
      wordClass: r.wordClass,
      definition: r.definition,
      matchReason: CUSTOM_MATCH_REASON,
      score: 10.5,
    }));
}

/** The newest stored record of the word as a dictionary entry; none in exam mode. */
export function lookupCustomWord(word: string, examActive: boolean): LexiconEntry | null {
  if (examActive) return null;
  const key = word.trim().toLowerCase();
  const r = loadCustomWords().find((c) => c.word.toLowerCase() === key);
  if (!r) return null;
  return {
    id: -100,
    word: r.word,
    normWord: r.word.toLowerCase(),
    phoneticKey: r.word.toUpperCase(),
    language: r.language,
    wordClass: r.wordClass,
    gender: null,
    frequencyRank: 1,
    definition: r.definition,
    examples: r.example ? [r.example] : [],
    synonyms: [],
    antonyms: [],
    crossRefs: [],
    dyslexiaNote: CUSTOM_NOTE,
    inflections: [{ form: r.word, tag: 'grunnform' }],
  };
}
