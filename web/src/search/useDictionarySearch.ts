// Turns the search box text into suggestions and a selected entry. This is the basic search:
// predictions for the query and the entry of the first one, newest run wins.

import { useEffect, useRef, useState } from 'react';
import { lookupWord, predictWords } from '../bridge/commands';
import type { BilingualEntry, LexiconEntry, PredictionItem } from '../types';

export const MAX_SUGGESTIONS = 10;

export interface DictionarySearchInputs {
  query: string;
  languageFilter: string;
  examActive: boolean;
  customWordsRev: number;
}

export interface DictionarySearch {
  suggestions: PredictionItem[];
  setSuggestions(s: PredictionItem[]): void;
  selectedEntry: LexiconEntry | null;
  setSelectedEntry(e: LexiconEntry | null): void;
  bilingualHits: BilingualEntry[];
}

export function useDictionarySearch({ query, languageFilter, examActive, customWordsRev }: DictionarySearchInputs): DictionarySearch {
  const [suggestions, setSuggestions] = useState<PredictionItem[]>([]);
  const [selectedEntry, setSelectedEntry] = useState<LexiconEntry | null>(null);
  const [bilingualHits] = useState<BilingualEntry[]>([]);
  const run = useRef(0);

  useEffect(() => {
    const id = ++run.current;
    const current = () => id === run.current;
    if (query.trim() === '') {
      setSuggestions([]);
      setSelectedEntry(null);
      return;
    }
    void (async () => {
      const predicted = await predictWords(query, languageFilter);
      if (!current()) return;
      const list = Array.isArray(predicted) ? predicted.slice(0, MAX_SUGGESTIONS) : [];
      setSuggestions(list);
      const first = list[0];
      const entry = first ? await lookupWord(first.word, first.language, examActive) : null;
      if (current()) setSelectedEntry(entry);
    })();
  }, [query, languageFilter, examActive, customWordsRev]);

  return { suggestions, setSuggestions, selectedEntry, setSelectedEntry, bilingualHits };
}
