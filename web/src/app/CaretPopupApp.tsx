// The caret popup window's page. It polls the word typed in the other program every 60 ms,
// asks for its own predictions and draws the rows; its buttons insert, speak or explain a word,
// pin the popup, switch it to compact rows, or send the word to the main window's dictionary
// through the page storage. The main window's poll decides when the popup shows.

import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { GripVertical, Pin, PinOff } from 'lucide-react';
import {
  getLiveTypingState,
  insertWordIntoActiveApp,
  predictWords,
  setCaretPopupPinned,
  speakText,
  startWindowDrag,
  updateCaretPopup,
} from '../bridge/commands';
import { CaretSuggestionRow } from '../caret/CaretSuggestionRow';
import {
  longEnough,
  readPopupCompact,
  readPopupPinned,
  readVariantFilter,
  suggestionCount,
} from '../caret/suggestionRules';
import { CARD_EXTRA_ROWS, MiniEntryCard, readCardSpeechRate } from '../search/MiniEntryCard';
import { KEYS, readFeatureToggles, writeStored } from '../settings/storage';
import { ActionButton } from '../toolbar/press';
import { usePoll } from '../usePoll';
import type { PredictionItem } from '../types';

export const POPUP_POLL_MS = 60;

export function CaretPopupApp() {
  const [items, setItems] = useState<PredictionItem[]>([]);
  const [typedWord, setTypedWord] = useState('');
  const [activeIndex, setActiveIndex] = useState<number | null>(null);
  const [inspected, setInspected] = useState<PredictionItem | null>(null);
  const [pinned, setPinned] = useState(readPopupPinned);
  const [compact, setCompact] = useState(readPopupCompact);

  // The poll reads and writes these between renders.
  const typed = useRef<string | null>('');
  const rows = useRef<PredictionItem[]>([]);
  const latestWord = useRef('');
  const predicting = useRef(false);
  const askedSeq = useRef<number | null>(null);
  const cardOpen = useRef(false);
  cardOpen.current = inspected !== null;

  const showRows = useCallback((next: PredictionItem[]) => {
    rows.current = next;
    setItems(next);
  }, []);
  const hidePopup = () => void updateCaretPopup({ visible: false, count: 0 });

  useEffect(() => {
    void setCaretPopupPinned(readPopupPinned());
    document.documentElement.style.overflow = 'hidden';
    document.body.style.overflow = 'hidden';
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
      if (rows.current.length > 0) hidePopup();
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
      if (next.length === 0 && rows.current.length > 0) hidePopup();
      showRows(next);
    })();
  }, POPUP_POLL_MS);

  const insert = (word: string) => {
    typed.current = null;
    setInspected(null);
    void insertWordIntoActiveApp(word);
    showRows([]);
    hidePopup();
  };

  const inspect = (item: PredictionItem) => {
    const open = inspected?.word === item.word && inspected.language === item.language ? null : item;
    setInspected(open);
    const n = rows.current.length;
    void updateCaretPopup({ visible: true, count: open ? n + CARD_EXTRA_ROWS.caretPopup : n, compact: compact && !open });
  };

  const closeCard = () => {
    setInspected(null);
    void updateCaretPopup({ visible: true, count: rows.current.length, compact });
  };

  const openInFull = (word: string, language: string) => {
    writeStored(KEYS.openWordRequest, JSON.stringify({ word, lang: language || 'all', ts: Date.now() }));
    setInspected(null);
    showRows([]);
    hidePopup();
  };

  const speak = (word: string) => void speakText(word, readCardSpeechRate(), 'no');

  const toggleCompact = () => {
    const next = !compact;
    setCompact(next);
    writeStored(KEYS.popupCompact, next ? 'true' : 'false');
    const open = cardOpen.current;
    void updateCaretPopup({
      visible: true,
      count: rows.current.length + (open ? CARD_EXTRA_ROWS.caretPopup : 0),
      compact: next && !open,
    });
  };

  const togglePinned = () => {
    const next = !pinned;
    setPinned(next);
    writeStored(KEYS.popupPinned, next ? 'true' : 'false');
    void setCaretPopupPinned(next);
  };

  const startDrag = (e: MouseEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    setPinned(true);
    writeStored(KEYS.popupPinned, 'true');
    void setCaretPopupPinned(true);
    void startWindowDrag();
  };

  if (items.length === 0) return null;

  const toggles = readFeatureToggles();
  const showSyllables = Boolean(toggles.showSyllables || toggles.focusMode);
  const compactRows = compact && inspected === null;
  const headerButton =
    'rounded-md border px-2 py-0.5 text-[11px] font-semibold leading-4 hover:bg-surface-elevated';

  return (
    <div
      className="flex select-none flex-col rounded-xl border-2 border-brand bg-surface-card text-text-primary"
      style={{ padding: 6, width: '100%', userSelect: 'none' }}
      data-testid="caret-card"
      data-compact={compactRows ? 'true' : 'false'}
    >
      <div className="mb-1 flex items-center gap-1">
        <button
          type="button"
          tabIndex={-1}
          aria-label="Flytt forslagsfeltet"
          title="Klikk og dra for å flytte forslagsfeltet manuelt"
          onMouseDown={startDrag}
          className="flex cursor-grab items-center gap-1 text-xs font-semibold text-text-secondary"
        >
          <GripVertical size={14} aria-hidden />
          Ordforslag
        </button>
        <span className="ml-auto" />
        <ActionButton
          onAction={toggleCompact}
          title={
            compact
              ? 'Kompakt visning er aktiv. Klikk for full visning med ordforklaringer.'
              : 'Full visning er aktiv. Klikk for kompakt visning med kun ord og hurtighandlinger.'
          }
          className={`${headerButton} ${compact ? 'border-brand text-brand' : 'border-border-subtle text-text-secondary'}`}
        >
          {compact ? 'Full' : 'Kompakt'}
        </ActionButton>
        <ActionButton
          onAction={togglePinned}
          title={
            pinned
              ? 'Fast plassering på skjermen. Klikk for å følge skrivemerket.'
              : 'Følger skrivemerket. Klikk eller dra for å låse til fast plassering.'
          }
          className={`${headerButton} flex items-center gap-1 border-border-subtle ${pinned ? 'text-brand' : 'text-text-secondary'}`}
        >
          {pinned ? <Pin size={12} aria-hidden style={{ transform: 'rotate(45deg)' }} /> : <PinOff size={12} aria-hidden />}
          {pinned ? 'Låst' : 'Følg markør'}
        </ActionButton>
      </div>
      <div role="listbox" aria-label={`Ordforslag for ${typedWord}`} className="flex flex-col" style={{ gap: 4 }}>
        {items.map((item, i) => (
          <CaretSuggestionRow
            key={`${item.word}-${item.language}-${i}`}
            item={item}
            selected={activeIndex === i}
            inspected={inspected?.word === item.word && inspected.language === item.language}
            compact={compactRows}
            showSyllables={showSyllables}
            onInsert={insert}
            onInspect={inspect}
            onSpeak={speak}
          />
        ))}
      </div>
      {inspected && (
        <MiniEntryCard
          word={inspected.word}
          language={inspected.language}
          fallbackDefinition={inspected.definition}
          onInsertWord={insert}
          onOpenInFullDictionary={openInFull}
          onClose={closeCard}
        />
      )}
    </div>
  );
}
