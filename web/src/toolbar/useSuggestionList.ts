// The suggestion list under the search box: whether it is open, the active row, the arrow, Enter
// and Escape keys, and whether a row's card is open (it makes the compact window taller).

import { useEffect, useState, type KeyboardEvent } from 'react';
import type { PredictionItem } from '../types';

export interface SuggestionListInput {
  query: string;
  suggestions: PredictionItem[];
  compactMode: boolean;
  /** Arrow keys read the new row aloud. */
  speakOnNavigate: boolean;
  onSpeakWord(word: string): void;
  onSelectSuggestion(word: string, language: string): void;
  onExpandFromCompact(word?: string, language?: string): void;
  /** Escape also closes the language picker and stops speech. */
  onEscape(): void;
}

export function useSuggestionList(input: SuggestionListInput) {
  const { query, suggestions } = input;
  const [listOpen, setListOpen] = useState(false);
  const [activeIndex, setActiveIndex] = useState(0);
  const [cardOpen, setCardOpen] = useState(false);

  const listShown = listOpen && query.trim() !== '' && suggestions.length > 0;

  // A new query starts at the first row with no card open.
  useEffect(() => {
    setActiveIndex(0);
    setCardOpen(false);
  }, [query]);

  useEffect(() => {
    if (!listShown) setCardOpen(false);
  }, [listShown]);

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    const n = suggestions.length;
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && n > 0) {
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : -1;
      const next = listOpen ? (((activeIndex + step) % n) + n) % n : 0;
      setActiveIndex(next);
      setListOpen(true);
      if (input.speakOnNavigate) input.onSpeakWord(suggestions[next].word);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      setListOpen(false);
      const item = suggestions[activeIndex] ?? suggestions[0];
      if (input.compactMode) input.onExpandFromCompact(item?.word, item?.language);
      else if (item) input.onSelectSuggestion(item.word, item.language);
    } else if (e.key === 'Escape') {
      setListOpen(false);
      input.onEscape();
    }
  };

  return { listOpen, setListOpen, listShown, activeIndex, cardOpen, setCardOpen, onKeyDown };
}
