// The toolbar: the micro logo alone, or the one-line row of the compact and full layouts with the
// search box, its status lines and the suggestion list. Its parts live beside it: WindowHandle,
// LanguagePicker, SearchBox, ToolbarButtons, StatusTooltip, SuggestionDropdown and the hooks
// useSuggestionList, useStatusTooltip and useCompactOverlay.

import { useEffect, useId, useState } from 'react';
import { updateCaretPopup } from '../bridge/commands';
import { speechLanguage } from '../lang/languages';
import { CARD_EXTRA_ROWS } from '../search/MiniEntryCard';
import { SuggestionDropdown } from '../search/SuggestionDropdown';
import type { ReadAloud } from '../app/useReadAloud';
import { useSettings } from '../settings/SettingsContext';
import type { SearchScope } from '../search/useDictionarySearch';
import type { PredictionItem } from '../types';
import { useSpeechPlayback } from './buttons/useSpeechPlayback';
import { visibleButtonCount } from './buttons/visibleButtons';
import { LanguagePicker } from './LanguagePicker';
import { MicroLogo } from './MicroLogo';
import { PressContext, dragRegionMouseDown } from './press';
import { SearchBox } from './SearchBox';
import { searchPlaceholder, speakButtonWord } from './searchText';
import { StatusTooltip } from './StatusTooltip';
import { ToolbarButtons } from './ToolbarButtons';
import { useCompactOverlay, type CompactOverlay } from './useCompactOverlay';
import { useStatusTooltip, type StatusNotice } from './useStatusTooltip';
import { useSuggestionList } from './useSuggestionList';
import { WindowHandle } from './WindowHandle';
import { deliverDictation } from '../speech/dictation';

export interface SearchToolbarProps {
  desktop: boolean;
  query: string;
  onChangeQuery(text: string): void;
  suggestions: PredictionItem[];
  searchScope?: SearchScope;
  onChangeSearchScope?(scope: SearchScope): void;
  selectedWord: string | null;
  compactMode: boolean;
  microMode: boolean;
  examActive: boolean;
  /** `networkTerminated` of the exam status. */
  networkOff?: boolean;
  /** alwaysOnTopFull as the window must get it (forced on under Safe Exam Browser). */
  alwaysOnTop: boolean;
  settingsOpen: boolean;
  /** Reading aloud: what was read last, the "Leser opp" line, and speaking, reading and stopping. */
  reading: ReadAloud;
  statusNotice: StatusNotice | null;
  onEnterMicro(): void;
  onLeaveMicro(): void;
  onSelectSuggestion(word: string, language: string): void;
  onExpandFromCompact(word?: string, language?: string): void;
  onInsertWord(word: string): void;
  onOpenSettings(): void;
  onOpenHelp(): void;
  onToggleCompact(): void;
  onClose(): void;
  onSelectForeignLanguage(code: string): void;
  onCompactOverlayChange(overlay: CompactOverlay): void;
}

export function SearchToolbar(props: SearchToolbarProps) {
  const { desktop, query, onChangeQuery, suggestions, selectedWord, compactMode, microMode, examActive, reading } = props;
  const settings = useSettings();

  const headingId = useId();
  const [pickerOpen, setPickerOpen] = useState(false);
  // Starts at the count the buttons will report, so the first size message is already right.
  const [visibleButtons, setVisibleButtons] = useState(() => visibleButtonCount(settings.featureToggles));
  const { statusText, showStatus, clearStatus } = useStatusTooltip(props.statusNotice);
  // The reading buttons and the "Leser opp" line follow it; the micro logo has neither.
  const playback = useSpeechPlayback(!microMode, reading.onSpeechState);

  const speechLang = speechLanguage(settings.activeForeignLang);
  const list = useSuggestionList({
    query,
    suggestions,
    compactMode,
    speakOnNavigate: settings.featureToggles.speakOnNavigate === true || settings.featureToggles.focusMode === true,
    onSpeakWord: (w) => reading.speak(w, speechLang),
    onSelectSuggestion: props.onSelectSuggestion,
    onExpandFromCompact: props.onExpandFromCompact,
    onEscape: () => {
      changePickerOpen(false);
      reading.stopSpeech();
    },
  });
  const suggestionCount = list.listShown ? suggestions.length + (list.cardOpen ? CARD_EXTRA_ROWS.compactToolbar : 0) : 0;

  useEffect(() => {
    if (!compactMode || microMode) setPickerOpen(false);
  }, [compactMode, microMode]);

  const changePickerOpen = useCompactOverlay(
    {
      compactMode,
      microMode,
      dropdownOpen: pickerOpen,
      suggestionCount,
      tooltipOpen: statusText !== null,
      visibleButtons,
      alwaysOnTop: props.alwaysOnTop,
      onCompactOverlayChange: props.onCompactOverlayChange,
    },
    setPickerOpen,
  );

  if (microMode) {
    return (
      <PressContext.Provider value={clearStatus}>
        <MicroLogo examActive={examActive} onLeaveMicro={props.onLeaveMicro} />
      </PressContext.Provider>
    );
  }

  const word = speakButtonWord(speechLang, selectedWord, query);

  const openList = () => {
    list.setListOpen(true);
    void updateCaretPopup({ visible: false, count: 0 });
  };

  const shell = compactMode
    ? 'relative rounded-2xl border border-border-subtle bg-surface-card px-[10px] py-2 shadow-2xl'
    : 'relative border-b border-border-subtle bg-surface-card px-4 py-3';

  return (
    <PressContext.Provider value={clearStatus}>
      <section aria-labelledby={headingId} className={shell} onMouseDown={dragRegionMouseDown}>
        <h2 id={headingId} className="visually-hidden">
          Fonologisk og flerspråklig ordboksøk og direkte taleopplesing
        </h2>
        <div className="flex flex-nowrap items-center gap-1" onMouseDown={dragRegionMouseDown} data-testid="toolbar-row">
          <WindowHandle examActive={examActive} networkOff={props.networkOff} onEnterMicro={props.onEnterMicro} />
          <LanguagePicker
            open={pickerOpen}
            onOpenChange={changePickerOpen}
            compact={compactMode}
            languageFilter={settings.languageFilter}
            activeForeignLang={settings.activeForeignLang}
            enabledForeignLangs={settings.enabledForeignLangs}
            onChooseVariant={settings.setVariant}
            onChooseLanguage={props.onSelectForeignLanguage}
          />
          <SearchBox
            query={query}
            placeholder={searchPlaceholder(compactMode, settings.activeForeignLang)}
            onChangeQuery={onChangeQuery}
            onOpenList={openList}
            onCloseList={() => list.setListOpen(false)}
            onKeyDown={list.onKeyDown}
            onSpeakWord={() => {
              if (word) reading.speak(word, speechLang);
            }}
          />
          <ToolbarButtons
            desktop={desktop}
            compactMode={compactMode}
            settingsOpen={props.settingsOpen}
            onOpenHelp={props.onOpenHelp}
            onOpenSettings={props.onOpenSettings}
            onExpand={() => props.onExpandFromCompact()}
            onToggleCompact={props.onToggleCompact}
            onClose={props.onClose}
            onReadSelection={() => void reading.readSelection()}
            onStopSpeech={reading.stopSpeech}
            onDictated={(text) => deliverDictation(text, { insert: props.onInsertWord, search: onChangeQuery, compact: compactMode })}
            lastReadPreview={reading.lastReadPreview}
            playback={playback}
            speakWord={word}
            onVisibleCountChange={setVisibleButtons}
            onStatusMessage={showStatus}
          />
        </div>
        <div className="absolute left-0 right-0 top-full z-40 px-1">
          {statusText !== null && <StatusTooltip text={statusText} />}
          {list.listShown && (
            <SuggestionDropdown
              suggestions={suggestions}
              compactMode={compactMode}
              activeIndex={list.activeIndex}
              showSyllables={settings.featureToggles.showSyllables !== false}
              focusMode={settings.featureToggles.focusMode === true}
              searchScope={props.searchScope}
              onChangeSearchScope={props.onChangeSearchScope}
              onSelect={(w, lang) => {
                list.setListOpen(false);
                props.onSelectSuggestion(w, lang);
              }}
              onExpandWithWord={(w, lang) => {
                list.setListOpen(false);
                props.onExpandFromCompact(w, lang);
              }}
              onInsertWord={props.onInsertWord}
              onSpeak={(w) => reading.speak(w, speechLang)}
              onInspectCardOpen={list.setCardOpen}
            />
          )}
        </div>
        {!compactMode && reading.readingLine && (
          <p role="status" aria-live="polite" className="mt-2 truncate text-xs text-text-secondary">
            Leser opp: <span className="text-text-primary">«{reading.readingLine}»</span>
          </p>
        )}
      </section>
    </PressContext.Provider>
  );
}
