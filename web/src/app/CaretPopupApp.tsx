// The caret popup window's page. It polls the word typed in the other program every 60 ms,
// asks for its own predictions and draws the rows; its buttons insert, speak or explain a word,
// pin the popup, switch it to compact rows, or send the word to the main window's dictionary
// through the page storage. The main window's poll decides when the popup shows. The poll lives
// in useCaretRows, the head in CaretPopupHeader.

import { useEffect, useState, type MouseEvent } from 'react';
import { insertWordIntoActiveApp, setCaretPopupPinned, speakText, startWindowDrag, updateCaretPopup } from '../bridge/commands';
import { CaretPopupHeader } from '../caret/CaretPopupHeader';
import { CaretSuggestionRow } from '../caret/CaretSuggestionRow';
import { readPopupCompact, readPopupPinned } from '../caret/suggestionRules';
import { useCaretRows } from '../caret/useCaretRows';
import { CARD_EXTRA_ROWS, MiniEntryCard, readCardSpeechRate } from '../search/MiniEntryCard';
import { KEYS, readFeatureToggles, writeStored } from '../settings/storage';
import type { PredictionItem } from '../types';

export { POPUP_POLL_MS } from '../caret/useCaretRows';

export function CaretPopupApp() {
  const { items, typedWord, activeIndex, inspected, setInspected, rowCount, clearRows, askAgain } = useCaretRows();
  const [pinned, setPinned] = useState(readPopupPinned);
  const [compact, setCompact] = useState(readPopupCompact);

  useEffect(() => {
    void setCaretPopupPinned(readPopupPinned());
    document.documentElement.style.overflow = 'hidden';
    document.body.style.overflow = 'hidden';
  }, []);

  /** Asks the window for the rows it shows, with room for the card while one is open. */
  const resize = (cardOpen: boolean, compactRows: boolean) =>
    void updateCaretPopup({
      visible: true,
      count: rowCount() + (cardOpen ? CARD_EXTRA_ROWS.caretPopup : 0),
      compact: compactRows && !cardOpen,
    });

  const insert = (word: string) => {
    askAgain();
    void insertWordIntoActiveApp(word);
    clearRows();
  };

  const inspect = (item: PredictionItem) => {
    const open = inspected?.word === item.word && inspected.language === item.language ? null : item;
    setInspected(open);
    resize(open !== null, compact);
  };

  const closeCard = () => {
    setInspected(null);
    resize(false, compact);
  };

  const openInFull = (word: string, language: string) => {
    writeStored(KEYS.openWordRequest, JSON.stringify({ word, lang: language || 'all', ts: Date.now() }));
    clearRows();
  };

  const speak = (word: string) => void speakText(word, readCardSpeechRate(), 'no');

  const toggleCompact = () => {
    const next = !compact;
    setCompact(next);
    writeStored(KEYS.popupCompact, next ? 'true' : 'false');
    resize(inspected !== null, next);
  };

  const pin = (next: boolean) => {
    setPinned(next);
    writeStored(KEYS.popupPinned, next ? 'true' : 'false');
    void setCaretPopupPinned(next);
  };

  const startDrag = (e: MouseEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    pin(true);
    void startWindowDrag();
  };

  if (items.length === 0) return null;

  const toggles = readFeatureToggles();
  const showSyllables = Boolean(toggles.showSyllables || toggles.focusMode);
  const compactRows = compact && inspected === null;

  return (
    <div
      className="flex select-none flex-col rounded-xl border-2 border-brand bg-surface-card text-text-primary"
      style={{ padding: 6, width: '100%', userSelect: 'none' }}
      data-testid="caret-card"
      data-compact={compactRows ? 'true' : 'false'}
    >
      <CaretPopupHeader
        compact={compact}
        pinned={pinned}
        onStartDrag={startDrag}
        onToggleCompact={toggleCompact}
        onTogglePinned={() => pin(!pinned)}
      />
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
