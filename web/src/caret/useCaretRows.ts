// The caret popup's rows: polls the word typed in the other program every POPUP_POLL_MS, asks for
// its predictions one at a time and keeps the rows, the program's highlighted row and the row
// whose card is open.

import { useCallback, useRef, useState } from 'react';
import { getLiveTypingState, predictWords, updateCaretPopup } from '../bridge/commands';
import { readFeatureToggles } from '../settings/storage';
import type { PredictionItem } from '../types';
import { usePoll } from '../usePoll';
import { longEnough, readVariantFilter, suggestionCount } from './suggestionRules';

export const POPUP_POLL_MS = 60;

export const hideCaretPopup = () => void updateCaretPopup({ visible: false, count: 0 });

export function useCaretRows() {
  const [items, setItems] = useState<PredictionItem[]>([]);
  const [typedWord, setTypedWord] = useState('');
  const [activeIndex, setActiveIndex] = useState<number | null>(null);
  const [inspected, setInspected] = useState<PredictionItem | null>(null);

  // The poll reads and writes these between renders.
  const typed = useRef<string | null>('');
  const rows = useRef<PredictionItem[]>([]);
  const latestWord = useRef('');
  const predicting = useRef(false);
  const askedSeq = useRef<number | null>(null);

  const showRows = useCallback((next: PredictionItem[]) => {
    rows.current = next;
    setItems(next);
  }, []);

  usePoll(async (running) => {
    const state = await getLiveTypingState();
    if (!running() || !state) return;
    setActiveIndex(state.activeIndex);
    const word = state.currentWord.trim();
    latestWord.current = word;
    // One prediction at a time: a newer word is asked once the answer is in.
    if (predicting.current) return;
    if (word === typed.current && (word === '' || rows.current.length > 0 || state.seq === askedSeq.current)) return;
    typed.current = word;
    setTypedWord(word);
    setInspected(null);
    if (!state.enabled || !longEnough(word)) {
      if (rows.current.length > 0) hideCaretPopup();
      showRows([]);
      typed.current = '';
      setTypedWord('');
      return;
    }
    predicting.current = true;
    askedSeq.current = state.seq;
    // The poll goes on while the prediction runs, so it sees the word move on meanwhile.
    void (async () => {
      let answer: PredictionItem[] = [];
      try {
        answer = await predictWords(word, readVariantFilter());
      } finally {
        predicting.current = false;
      }
      if (!running()) return;
      // The word moved on meanwhile: this answer is for an older word, ask again next tick.
      if (latestWord.current !== word || typed.current !== word) {
        typed.current = null;
        return;
      }
      const next = answer.slice(0, suggestionCount(readFeatureToggles().liveTypingSuggestionCount));
      if (next.length === 0 && rows.current.length > 0) hideCaretPopup();
      showRows(next);
    })();
  }, POPUP_POLL_MS);

  /** The rows go and the popup hides, after a word left for the other program or the dictionary. */
  const clearRows = () => {
    setInspected(null);
    showRows([]);
    hideCaretPopup();
  };

  /** The next poll asks for the typed word again, even when it has not changed. */
  const askAgain = () => {
    typed.current = null;
  };

  return { items, typedWord, activeIndex, inspected, setInspected, rowCount: () => rows.current.length, clearRows, askAgain };
}
