// The main window's live-typing poll: 65 ms after each round it reads the word typed in the
// other program, asks for predictions when the word changed, and tells the native side which
// words the caret popup offers for Tab and Enter, how many rows it needs and whether it shows.

import { useEffect, useRef } from 'react';
import { getLiveTypingState, predictWords, speakText, updateCaretPopup } from '../bridge/commands';
import type { FeatureToggles, LanguageFilter } from '../settings/storage';
import { startPoll, type PollRunning } from '../usePoll';
import { readPopupCompact, longEnough, suggestionCount } from './suggestionRules';

export const MAIN_POLL_MS = 65;
export const SEARCH_INPUT_ID = 'lumora-search-input';

interface LiveTypingPollOptions {
  enabled: boolean;
  languageFilter: LanguageFilter;
  featureToggles: FeatureToggles;
  speechRateRef: { readonly current: number };
}

export function useLiveTypingPoll({ enabled, languageFilter, featureToggles, speechRateRef }: LiveTypingPollOptions) {
  // Read on every tick without restarting the timer.
  const toggles = useRef(featureToggles);
  toggles.current = featureToggles;

  useEffect(() => {
    let lastWord: string | null = null;
    let lastIndex = -1;
    let sent: string[] = [];
    const hide = () => void updateCaretPopup({ visible: false, count: 0 });

    if (!enabled) {
      hide();
      return;
    }

    const tick = async (running: PollRunning) => {
      // The box keeps being the active element while the user types in another program; it
      // has the keyboard only while this window has the focus.
      if (document.hasFocus() && document.activeElement?.id === SEARCH_INPUT_ID) {
        if (sent.length > 0 || lastWord !== null) {
          sent = [];
          lastWord = null;
          hide();
        }
        return;
      }
      const state = await getLiveTypingState();
      if (!running() || !state || !state.enabled) return;
      const word = state.currentWord.trim();
      if (word === lastWord) {
        const idx = state.activeIndex;
        if (idx !== null && idx !== lastIndex && sent.length > 0) {
          lastIndex = idx;
          const t = toggles.current;
          if ((t.speakOnNavigate || t.focusMode) && sent[idx] !== undefined) {
            void speakText(sent[idx], speechRateRef.current, 'no');
          }
        }
        return;
      }
      lastWord = word;
      lastIndex = state.activeIndex ?? -1;
      if (!longEnough(word)) {
        sent = [];
        hide();
        return;
      }
      // The poll goes on while the prediction runs, so it sees the word move on meanwhile.
      void predictWords(word, languageFilter).then((items) => {
        // The word moved on while the prediction ran: its answer is dropped.
        if (!running() || lastWord !== word) return;
        const words = items.slice(0, suggestionCount(toggles.current.liveTypingSuggestionCount)).map((i) => i.word);
        sent = words;
        void updateCaretPopup({ visible: words.length > 0, count: words.length, words, compact: readPopupCompact() });
      });
    };
    return startPoll(tick, MAIN_POLL_MS);
  }, [enabled, languageFilter, speechRateRef]);
}
