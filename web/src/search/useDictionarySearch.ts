// Turns the search box text into suggestions, a selected entry and bilingual hits. Every change of
// an input starts a run at once; a run whose inputs have changed since sets nothing more, so the
// newest keystroke always wins without any delay.

import { useEffect, useRef, useState } from 'react';
import { lookupBilingual, lookupWord, predictWords, searchFulltext } from '../bridge/commands';
import { searchCustomWords } from '../custom/customWords';
import { foreignSide } from '../lang';
import type { BilingualEntry, LexiconEntry, PredictionItem } from '../types';

export const MAX_SUGGESTIONS = 10;
export const MAX_TRANSLATION_ITEMS = 6;

export type SearchScope = 'headword' | 'all_text';

export interface DictionarySearchInputs {
  query: string;
  languageFilter: string;
  activeForeignLang: string;
  enabledForeignLangs: readonly string[];
  searchScope: SearchScope;
  /** Focus mode puts a wider scope back to headwords. */
  onChangeSearchScope(scope: SearchScope): void;
  focusMode: boolean;
  examActive: boolean;
  customWordsRev: number;
}

export interface DictionarySearch {
  suggestions: PredictionItem[];
  setSuggestions(s: PredictionItem[]): void;
  selectedEntry: LexiconEntry | null;
  setSelectedEntry(e: LexiconEntry | null): void;
  bilingualHits: BilingualEntry[];
  autoFallbackAllText: boolean;
}

/** One foreign language code is active (not Norwegian only, not all enabled languages). */
export const isSingleForeign = (activeForeignLang: string) => activeForeignLang !== 'no' && activeForeignLang !== 'all';

/** The Norwegian side of a bilingual record, up to its first "/". */
export function norwegianHeadword(entry: BilingualEntry): string {
  return foreignSide(entry).norwegianWord.split('/')[0].trim();
}

/** The suggestion rows made from the bilingual hits while one foreign language is active. */
export function translationItems(hits: readonly BilingualEntry[]): PredictionItem[] {
  return hits.slice(0, MAX_TRANSLATION_ITEMS).map((hit, i) => {
    const text = `${hit.sourceWord} → ${hit.translation}`;
    return {
      word: norwegianHeadword(hit),
      language: 'nob',
      wordClass: hit.wordClass || 'oversettelse',
      definition: text,
      matchReason: text,
      score: 10 - 0.5 * i,
    };
  });
}

/**
 * The hits of the enabled languages, in the user's language order; records of one language
 * keep their order.
 */
export function orderByEnabledLanguages(hits: readonly BilingualEntry[], enabled: readonly string[]): BilingualEntry[] {
  return hits
    .map((hit, i) => ({ hit, i, rank: enabled.indexOf(foreignSide(hit).langCode) }))
    .filter((h) => h.rank >= 0)
    .sort((a, b) => a.rank - b.rank || a.i - b.i)
    .map((h) => h.hit);
}

/** Personal hits first, then the predictions whose word (any case) is not among them. */
export function mergePersonalFirst(personal: readonly PredictionItem[], predicted: readonly PredictionItem[]): PredictionItem[] {
  const own = new Set(personal.map((p) => p.word.toLowerCase()));
  return [...personal, ...predicted.filter((p) => !own.has(p.word.toLowerCase()))];
}

export function useDictionarySearch(inputs: DictionarySearchInputs): DictionarySearch {
  const { query, languageFilter, activeForeignLang, enabledForeignLangs, searchScope, focusMode, examActive, customWordsRev } =
    inputs;
  const [suggestions, setSuggestions] = useState<PredictionItem[]>([]);
  const [selectedEntry, setSelectedEntry] = useState<LexiconEntry | null>(null);
  const [bilingualHits, setBilingualHits] = useState<BilingualEntry[]>([]);
  const [autoFallbackAllText, setAutoFallbackAllText] = useState(false);
  const run = useRef(0);
  const scopeSetter = useRef(inputs.onChangeSearchScope);
  scopeSetter.current = inputs.onChangeSearchScope;
  const enabledKey = enabledForeignLangs.join(',');

  useEffect(() => {
    const id = ++run.current;
    const current = () => id === run.current;
    if (focusMode && searchScope !== 'headword') scopeSetter.current('headword');
    const scope: SearchScope = focusMode ? 'headword' : searchScope;
    // A blank box shows the start page; a blank bilingual lookup would answer the table's first rows.
    if (query.trim() === '') {
      setBilingualHits([]);
      setAutoFallbackAllText(false);
      setSuggestions([]);
      setSelectedEntry(null);
      return;
    }
    const enabled = enabledKey === '' ? [] : enabledKey.split(',');
    const single = isSingleForeign(activeForeignLang);
    const target = activeForeignLang === 'no' ? 'all' : activeForeignLang;

    void (async () => {
      const personal = searchCustomWords(query, examActive, languageFilter, scope);
      const [predicted, bilingual] = await Promise.all([predictWords(query, languageFilter), lookupBilingual(query, target)]);
      if (!current()) return;
      const answer = Array.isArray(bilingual) ? bilingual : [];
      const hits = single ? answer : orderByEnabledLanguages(answer, enabled);
      setBilingualHits(hits);

      const merged = mergePersonalFirst(personal, Array.isArray(predicted) ? predicted : []);
      let fallback = false;
      const wantFullText =
        !focusMode &&
        (scope === 'all_text' || (merged.length === 0 && hits.length === 0 && Array.from(query.trim()).length >= 2));
      if (wantFullText) {
        const found = await searchFulltext(query, languageFilter);
        if (!current()) return;
        const list = Array.isArray(found) ? found : [];
        fallback = scope === 'headword' && list.length > 0;
        const seen = new Set(merged.map((m) => `${m.word.toLowerCase()}\u0000${m.language}`));
        for (const hit of list) {
          const key = `${hit.word.toLowerCase()}\u0000${hit.language}`;
          if (!seen.has(key)) {
            seen.add(key);
            merged.push(hit);
          }
        }
      }
      setAutoFallbackAllText(fallback);

      if (single && hits.length > 0 && scope === 'headword') {
        const items = translationItems(hits);
        setSuggestions(items);
        const word = items[0].word;
        const entry = word === '' ? null : await lookupWord(word, 'nob', examActive);
        if (current()) setSelectedEntry(entry);
        return;
      }
      const shown = merged.slice(0, MAX_SUGGESTIONS);
      setSuggestions(shown);
      const first = shown[0];
      const entry = first ? await lookupWord(first.word, first.language, examActive) : null;
      if (current()) setSelectedEntry(entry);
    })();
  }, [query, languageFilter, activeForeignLang, enabledKey, searchScope, focusMode, examActive, customWordsRev]);

  return { suggestions, setSuggestions, selectedEntry, setSelectedEntry, bilingualHits, autoFallbackAllText };
}
