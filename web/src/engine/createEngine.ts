// The page's own dictionary engine: prediction, lookup, bilingual lookup, full-text search and
// Bokmål/Nynorsk cross references over the embedded lexicon. Its rules and limits are its own
// (a small engine over a small lexicon), not those of the native lexicon commands.

import type { BilingualEntry, CrossRef, LocalLexiconEntry, PredictionItem } from '../types';
import type { EmbeddedEntry, EngineData } from './model';
import { phoneticKeys, weightedDistance } from './phonetic';

/** Bokmål word, Nynorsk word and the note shown with the Nynorsk side. */
export const NYNORSK_PARALLELS: readonly (readonly [string, string, string])[] = [
  ['løpe', 'springe', 'Nynorsk parallellform'],
  ['springe', 'springa', 'Kan òg skrivast (a-infinitiv)'],
  ['forurense', 'forureine', 'Nynorsk parallellform'],
  ['håndtere', 'handtere', 'Nynorsk parallellform'],
  ['gjøre', 'gjere', 'Nynorsk parallellform'],
  ['spørre', 'spørje', 'Nynorsk parallellform'],
  ['være', 'vere', 'Nynorsk parallellform'],
  ['ikke', 'ikkje', 'Nynorsk parallellform'],
  ['noen', 'nokon', 'Nynorsk parallellform'],
  ['mye', 'mykje', 'Nynorsk parallellform'],
  ['hvordan', 'korleis', 'Nynorsk parallellform'],
  ['hvorfor', 'kvifor', 'Nynorsk parallellform'],
  ['forskjell', 'skilnad', 'Nynorsk parallellform'],
  ['kjærlighet', 'kjærleik', 'Nynorsk parallellform'],
  ['virkelighet', 'røyndom', 'Nynorsk parallellform'],
  ['mulighet', 'mogelegheit', 'Nynorsk parallellform'],
];

const PREDICT_LIMIT = 6;
const BILINGUAL_LIMIT = 16;
const FULLTEXT_LIMIT = 12;
const CROSS_REF_LIMIT = 4;
const LEADING_MARKER = /^(?:ein|eit|en|ei|et|å|har)\s+/;

/** The engine's questions, all answered synchronously from the data it was built with. */
export interface Engine {
  /** At most 6 suggestions for a typed query; filter "all", "nob" or "nno". */
  predictLocal(query: string, languageFilter: string): PredictionItem[];
  /** The entry of a word (by word and preferred variant, by word or normalised form, by inflected form), or null. */
  lookupLocal(word: string, language?: string): LocalLexiconEntry | null;
  /** At most 16 bilingual records containing the query, turned so the matched side is the source. */
  lookupBilingualLocal(query: string, targetLang?: string): BilingualEntry[];
  /** At most 12 hits in translations (first) and article texts. */
  searchFulltextLocal(query: string, languageFilter?: string): PredictionItem[];
  /** At most 4 references to the word's parallel form and headword in the other written standard. */
  crossReferences(word: string, language: string): CrossRef[];
  /** The entries searched, in order; an entry's id is its position plus 1. */
  readonly lexicon: readonly EmbeddedEntry[];
}

interface Indexes {
  byWordLang: Map<string, number>;
  byWord: Map<string, number>;
  byInflection: Map<string, number>;
}

function buildIndexes(lexicon: readonly EmbeddedEntry[]): Indexes {
  const byWordLang = new Map<string, number>();
  const byWord = new Map<string, number>();
  const byInflection = new Map<string, number>();
  lexicon.forEach((e, i) => {
    const lower = e.word.toLowerCase();
    const wl = `${lower}:${e.language}`;
    if (!byWordLang.has(wl)) byWordLang.set(wl, i);
    const held = byWord.get(lower);
    if (held === undefined || (e.language === 'nob' && lexicon[held].language !== 'nob')) byWord.set(lower, i);
    if (!byWord.has(e.norm_word)) byWord.set(e.norm_word, i);
    for (const [form] of e.inflections) {
      const key = form.toLowerCase().replace(LEADING_MARKER, '');
      if (!byInflection.has(key)) byInflection.set(key, i);
    }
  });
  return { byWordLang, byWord, byInflection };
}

/**
 * The references of the parallel-form table alone: the part of the cross references that needs
 * no lexicon. The word is compared trimmed and in lower case.
 */
export function parallelReferences(word: string, language: string): CrossRef[] {
  const w = word.trim().toLowerCase();
  const refs: CrossRef[] = [];
  for (const [bokmal, nynorsk, note] of NYNORSK_PARALLELS) {
    if (language === 'nob' && w === bokmal) refs.push({ word: nynorsk, language: 'nno', note });
    if (language === 'nno' && w === nynorsk) refs.push({ word: bokmal, language: 'nob', note: 'Bokmål parallellform' });
  }
  return refs.slice(0, CROSS_REF_LIMIT);
}

/**
 * One sound key begins with the other, and the longer has at most two letters more: a short
 * key such as "SJO" ("sjå") would otherwise sound like every long query that starts so.
 */
function soundsAlike(entryKey: string, queryKey: string): boolean {
  const prefix = entryKey.startsWith(queryKey) || queryKey.startsWith(entryKey);
  return prefix && Math.abs(entryKey.length - queryKey.length) <= 2;
}

function passesFilter(language: string, filter: string): boolean {
  return filter === 'all' || language === filter;
}

function toRecord(e: EmbeddedEntry, index: number): LocalLexiconEntry {
  return {
    id: index + 1,
    word: e.word,
    normWord: e.norm_word,
    phoneticKey: e.phonetic_key,
    language: e.language,
    wordClass: e.word_class,
    gender: e.gender,
    frequencyRank: e.frequency_rank,
    definition: e.definition,
    examples: e.examples,
    synonyms: e.synonyms,
    dyslexiaNote: e.dyslexia_note ?? null,
    inflections: e.inflections.map(([form, tag]) => ({ form, tag })),
  };
}

function swapSides(b: BilingualEntry): BilingualEntry {
  return {
    ...b,
    sourceWord: b.translation,
    translation: b.sourceWord,
    sourceLang: b.targetLang,
    targetLang: b.sourceLang,
    exampleSource: b.exampleTarget,
    exampleTarget: b.exampleSource,
  };
}

/** Builds the indexes once over `data` and answers every question from them. */
export function createEngine(data: EngineData): Engine {
  const lexicon = data.lexicon;
  const bilingual = data.bilingual;
  const { byWordLang, byWord, byInflection } = buildIndexes(lexicon);

  // Per-entry facts the prediction scan reads, worked out once with the indexes.
  const firsts = lexicon.map((e) => e.word[0] ?? '');
  const keyInitials = lexicon.map((e) => e.phonetic_key[0] ?? '');
  const alwaysCandidate = lexicon.map((e) => /^(?:hv|hj|gj)/.test(e.word));
  const lengths = lexicon.map((e) => Array.from(e.word).length);

  function predictLocal(query: string, languageFilter: string): PredictionItem[] {
    const q = query.trim().toLowerCase();
    if (q === '') return [];
    const keys = phoneticKeys(q);
    const initials = new Set(keys.map((k) => k[0]));
    const first = q[0];
    const qLength = Array.from(q).length;
    const hits: PredictionItem[] = [];
    for (let i = 0; i < lexicon.length; i++) {
      const e = lexicon[i];
      if (languageFilter !== 'all' && e.language !== languageFilter) continue;
      if (firsts[i] !== first && !initials.has(keyInitials[i]) && !alwaysCandidate[i]) continue;
      const w = e.word;
      const key = e.phonetic_key;
      let label: string;
      let penalty: number;
      if (w === q) {
        label = 'Eksakt';
        penalty = 0;
      } else if (w.startsWith(q) || e.norm_word.startsWith(q)) {
        label = 'Prefiks';
        penalty = 0.4;
      } else if (keys.some((k) => soundsAlike(key, k))) {
        label = 'Lydlikhet';
        penalty = 0.7;
      } else {
        if (Math.abs(lengths[i] - qLength) > 2) continue;
        const d = weightedDistance(q, w);
        if (d > 1.8) continue;
        label = 'Stavemåte';
        penalty = d;
      }
      const score = Math.max(0.1, 10 - penalty - Math.min(e.frequency_rank / 1200, 1.5));
      hits.push({ word: w, language: e.language, wordClass: e.word_class, definition: e.definition, matchReason: label, score });
    }
    // Array.prototype.sort is stable: equal scores keep lexicon order.
    hits.sort((a, b) => (b.score ?? 0) - (a.score ?? 0));
    return hits.slice(0, PREDICT_LIMIT);
  }

  function lookupLocal(word: string, language = 'all'): LocalLexiconEntry | null {
    const w = word.trim().toLowerCase();
    const preferred = language === 'nno' ? 'nno' : 'nob';
    const i = byWordLang.get(`${w}:${preferred}`) ?? byWord.get(w) ?? byInflection.get(w);
    return i === undefined ? null : toRecord(lexicon[i], i);
  }

  function lookupBilingualLocal(query: string, targetLang = 'all'): BilingualEntry[] {
    const q = query.trim().toLowerCase();
    const pool =
      targetLang === 'all' || targetLang === 'no'
        ? bilingual
        : bilingual.filter((b) => b.targetLang === targetLang || b.sourceLang === targetLang);
    if (q === '') return pool.slice(0, BILINGUAL_LIMIT);
    const out: BilingualEntry[] = [];
    for (const b of pool) {
      const source = b.sourceWord.toLowerCase();
      const translit = (b.transliteration ?? '').toLowerCase();
      if (!source.includes(q) && !b.translation.toLowerCase().includes(q) && !(translit !== '' && translit.includes(q))) continue;
      out.push(source.startsWith(q) ? b : swapSides(b));
      if (out.length === BILINGUAL_LIMIT) break;
    }
    return out;
  }

  function searchFulltextLocal(query: string, languageFilter = 'all'): PredictionItem[] {
    const q = query.trim().toLowerCase();
    if (Array.from(q).length < 2) return [];
    const hits: PredictionItem[] = [];
    const contains = (text: string | null | undefined) => (text ?? '').toLowerCase().includes(q);
    for (const b of bilingual) {
      if (hits.length >= FULLTEXT_LIMIT) break;
      if (!contains(b.translation) && !contains(b.sourceWord) && !contains(b.exampleSource) && !contains(b.exampleTarget)) continue;
      const norwegianIsSource = b.sourceLang === 'no';
      const norwegian = (norwegianIsSource ? b.sourceWord : b.translation).split('/')[0].trim();
      const foreign = norwegianIsSource ? b.translation : b.sourceWord;
      const code = (norwegianIsSource ? b.targetLang : b.sourceLang).toUpperCase();
      const lower = norwegian.toLowerCase();
      if (hits.some((h) => h.word.toLowerCase() === lower)) continue;
      hits.push({
        word: norwegian,
        language: 'nob',
        wordClass: b.wordClass || 'oppslagsord',
        definition: `${code} (${foreign}): ${b.translation}`,
        matchReason: 'All tekst (oversettelse)',
        score: 9.2,
      });
    }
    for (const e of lexicon) {
      if (hits.length >= FULLTEXT_LIMIT) break;
      if (!passesFilter(e.language, languageFilter)) continue;
      if (!contains(e.definition) && !e.examples.some(contains) && !e.synonyms.some(contains)) continue;
      if (hits.some((h) => h.word === e.word && h.language === e.language)) continue;
      hits.push({
        word: e.word,
        language: e.language,
        wordClass: e.word_class,
        definition: e.definition,
        matchReason: 'All tekst (artikkel)',
        score: 8.8,
      });
    }
    return hits.slice(0, FULLTEXT_LIMIT);
  }

  function crossReferences(word: string, language: string): CrossRef[] {
    const w = word.trim().toLowerCase();
    const refs = parallelReferences(w, language);
    const other = language === 'nno' ? 'nob' : 'nno';
    const match = lexicon.find((e) => e.language === other && e.word.toLowerCase() === w);
    if (match && !refs.some((r) => r.word.toLowerCase() === match.word.toLowerCase())) {
      refs.push({ word: match.word, language: other, note: other === 'nno' ? 'Nynorsk oppslagsord' : 'Bokmål oppslagsord' });
    }
    return refs.slice(0, CROSS_REF_LIMIT);
  }

  return { predictLocal, lookupLocal, lookupBilingualLocal, searchFulltextLocal, crossReferences, lexicon };
}
