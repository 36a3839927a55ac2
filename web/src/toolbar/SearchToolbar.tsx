// The toolbar: the micro logo alone, or the one-line row of the compact and full layouts with the
// search box, its status lines and the suggestion list.

import { useCallback, useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { GripVertical, Search, Volume2, X } from 'lucide-react';
import { setPillWindowMode, startWindowDrag, updateCaretPopup } from '../bridge/commands';
import { speechLanguage } from '../languages';
import { SuggestionDropdown } from '../search/SuggestionDropdown';
import type { AppSettings } from '../settings/useAppSettings';
import type { LanguageFilter } from '../settings/storage';
import type { PredictionItem } from '../types';
import { AppLogo } from './AppLogo';
import { LanguagePicker } from './LanguagePicker';
import { ActionButton, PressContext, dragRegionMouseDown, useDragOrClick } from './press';
import { ToolbarButtons, visibleButtonCount } from './ToolbarButtons';
import { deliverDictation } from '../speech/dictation';

export const STATUS_TIMEOUT_MS = 5500;
export const CARD_EXTRA_ROWS = 9;

/** The word the speak button reads. */
export function speakButtonWord(speechLang: string, selectedWord: string | null, query: string): string {
  const q = query.trim();
  const selected = (selectedWord ?? '').trim();
  if (speechLang === 'no') {
    if (selected && q && selected.toLowerCase().startsWith(q.toLowerCase())) return selected;
    return q || selected;
  }
  return selected || q;
}

export function searchPlaceholder(compact: boolean, activeForeignLang: string): string {
  if (compact) return 'Søk etter ord eller lyd (f.eks. sjole)...';
  if (activeForeignLang === 'no') return 'Søk etter ord eller lyd (f.eks. sjole, jøre, skole)...';
  return 'Søk begge veier (Norsk ↔ Valgt språk)...';
}

export interface CompactOverlay {
  dropdownOpen: boolean;
  suggestionCount: number;
  tooltipOpen: boolean;
  visibleButtons: number;
}

export interface StatusNotice {
  id: number;
  text: string;
}

export interface SearchToolbarProps {
  desktop: boolean;
  query: string;
  onChangeQuery(text: string): void;
  suggestions: PredictionItem[];
  selectedWord: string | null;
  compactMode: boolean;
  microMode: boolean;
  examActive: boolean;
  settings: AppSettings;
  /** alwaysOnTopFull as the window must get it (forced on under Safe Exam Browser). */
  alwaysOnTop: boolean;
  settingsOpen: boolean;
  lastReadPreview: string | null;
  statusNotice: StatusNotice | null;
  onEnterMicro(): void;
  onLeaveMicro(): void;
  onSelectSuggestion(word: string, language: string): void;
  onExpandFromCompact(word?: string, language?: string): void;
  onInsertWord(word: string): void;
  onSpeak(text: string, language: string): void;
  onReadSelection(): void;
  onStopSpeech(): void;
  onOpenSettings(): void;
  onOpenHelp(): void;
  onToggleCompact(): void;
  onToggleAlwaysOnTop(): void;
  onClose(): void;
  onSelectForeignLanguage(code: string): void;
  onCompactOverlayChange(overlay: CompactOverlay): void;
}

export function SearchToolbar(props: SearchToolbarProps) {
  const {
    desktop,
    query,
    onChangeQuery,
    suggestions,
    selectedWord,
    compactMode,
    microMode,
    examActive,
    settings,
    alwaysOnTop,
    settingsOpen,
    lastReadPreview,
    statusNotice,
  } = props;

  const headingId = useId();
  const [listOpen, setListOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [activeIndex, setActiveIndex] = useState(0);
  const [statusText, setStatusText] = useState<string | null>(null);
  const [cardOpen, setCardOpen] = useState(false);
  // Starts at the count the buttons will report, so the first size message is already right.
  const [visibleButtons, setVisibleButtons] = useState(() => visibleButtonCount(settings.featureToggles));
  const statusTimer = useRef<number | undefined>(undefined);

  const speechLang = speechLanguage(settings.activeForeignLang);
  const listShown = listOpen && query.trim() !== '' && suggestions.length > 0;
  const suggestionCount = listShown ? suggestions.length + (cardOpen ? CARD_EXTRA_ROWS : 0) : 0;

  const clearStatus = useCallback(() => {
    window.clearTimeout(statusTimer.current);
    setStatusText(null);
  }, []);
  const showStatus = useCallback((text: string) => {
    if (!text) return;
    window.clearTimeout(statusTimer.current);
    setStatusText(text);
    statusTimer.current = window.setTimeout(() => setStatusText(null), STATUS_TIMEOUT_MS);
  }, []);
  useEffect(() => () => window.clearTimeout(statusTimer.current), []);

  useEffect(() => {
    if (statusNotice) showStatus(statusNotice.text);
  }, [statusNotice, showStatus]);

  // A new query starts at the first row with no card open.
  useEffect(() => {
    setActiveIndex(0);
    setCardOpen(false);
  }, [query]);

  useEffect(() => {
    if (!listShown) setCardOpen(false);
  }, [listShown]);

  useEffect(() => {
    if (!compactMode || microMode) setPickerOpen(false);
  }, [compactMode, microMode]);

  // Size message of the compact window.
  const overlayRef = useRef(props.onCompactOverlayChange);
  overlayRef.current = props.onCompactOverlayChange;
  const tooltipOpen = statusText !== null;
  useEffect(() => {
    if (!compactMode || microMode) return;
    overlayRef.current({ dropdownOpen: pickerOpen, suggestionCount, tooltipOpen, visibleButtons });
  }, [compactMode, microMode, pickerOpen, listShown, suggestionCount, cardOpen, visibleButtons, tooltipOpen]);

  // The picker resizes the window at once, before its list renders.
  const changePickerOpen = useCallback(
    (open: boolean) => {
      setPickerOpen(open);
      if (compactMode && !microMode) {
        void setPillWindowMode({
          compact: true,
          dropdownOpen: open,
          micro: false,
          suggestionCount,
          tooltipOpen,
          alwaysOnTopFull: alwaysOnTop,
          visibleButtons,
        });
      }
    },
    [compactMode, microMode, suggestionCount, tooltipOpen, alwaysOnTop, visibleButtons],
  );

  const microPress = useDragOrClick(props.onLeaveMicro);
  const logoPress = useDragOrClick(props.onEnterMicro);

  if (microMode) {
    return (
      <PressContext.Provider value={clearStatus}>
        <button
          type="button"
          title="Klikk for å åpne verktøylinjen • Dra for å flytte på skjermen"
          aria-label="Åpne Lumora verktøylinje"
          onMouseDown={microPress.onMouseDown}
          onClick={microPress.onClick}
          className="inline-flex h-16 w-16 items-center justify-center rounded-2xl bg-transparent p-0"
        >
          <AppLogo size={60} examMode={examActive} title="" />
        </button>
      </PressContext.Provider>
    );
  }

  const word = speakButtonWord(speechLang, selectedWord, query);

  const openList = () => {
    setListOpen(true);
    void updateCaretPopup({ visible: false, count: 0 });
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    const n = suggestions.length;
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && n > 0) {
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : -1;
      const next = listOpen ? (((activeIndex + step) % n) + n) % n : 0;
      setActiveIndex(next);
      setListOpen(true);
      if (settings.featureToggles.speakOnNavigate || settings.featureToggles.focusMode) {
        props.onSpeak(suggestions[next].word, speechLang);
      }
    } else if (e.key === 'Enter') {
      e.preventDefault();
      setListOpen(false);
      const item = suggestions[activeIndex] ?? suggestions[0];
      if (compactMode) props.onExpandFromCompact(item?.word, item?.language);
      else if (item) props.onSelectSuggestion(item.word, item.language);
    } else if (e.key === 'Escape') {
      setListOpen(false);
      changePickerOpen(false);
      props.onStopSpeech();
    }
  };

  const chooseVariant = (filter: LanguageFilter) => {
    settings.onChangeLanguageFilter(filter);
    settings.setActiveForeignLang('no');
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
          <span
            aria-label="Flytt Lumora-vinduet"
            title="Klikk og dra for å flytte vinduet fritt på skjermen"
            role="button"
            tabIndex={-1}
            onMouseDown={(e) => {
              if (e.button !== 0) return;
              e.preventDefault();
              void startWindowDrag();
            }}
            className="inline-flex h-9 w-5 shrink-0 cursor-grab items-center justify-center text-text-secondary"
          >
            <GripVertical size={18} aria-hidden />
          </span>
          <button
            type="button"
            aria-label="Minimer til kun flytende logo"
            title="Klikk for kun logo • Dra for å flytte"
            onMouseDown={logoPress.onMouseDown}
            onClick={logoPress.onClick}
            className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-xl p-0"
          >
            <AppLogo size={36} examMode={examActive} showStatusDot />
          </button>
          <LanguagePicker
            open={pickerOpen}
            onOpenChange={changePickerOpen}
            compact={compactMode}
            languageFilter={settings.languageFilter}
            activeForeignLang={settings.activeForeignLang}
            enabledForeignLangs={settings.enabledForeignLangs}
            onChooseVariant={chooseVariant}
            onChooseLanguage={props.onSelectForeignLanguage}
          />
          <div className="relative flex h-9 min-w-[120px] flex-1 items-center">
            <Search size={16} aria-hidden className="pointer-events-none absolute left-2.5 text-text-secondary" />
            <input
              id="lumora-search-input"
              type="text"
              role="searchbox"
              aria-label="Søk i ordbok"
              title="Skriv inn ord du vil slå opp eller få lest høyt (bruk Pil Opp/Ned for å bla)"
              placeholder={searchPlaceholder(compactMode, settings.activeForeignLang)}
              autoComplete="off"
              autoCorrect="off"
              autoCapitalize="off"
              spellCheck={false}
              value={query}
              onFocus={openList}
              onChange={(e) => {
                props.onChangeQuery(e.target.value);
                openList();
              }}
              onBlur={() => setListOpen(false)}
              onKeyDown={onKeyDown}
              className="h-9 w-full min-w-[120px] rounded-xl border border-border-subtle bg-surface-canvas pl-8 pr-16 text-sm text-text-primary placeholder:text-text-secondary"
            />
            <div className="absolute right-1 flex items-center gap-0.5">
              {query !== '' && (
                <ActionButton
                  aria-label="Tøm søkefelt"
                  title="Tøm søkefeltet"
                  onAction={() => {
                    onChangeQuery('');
                    setListOpen(false);
                  }}
                  className="inline-flex h-7 w-7 items-center justify-center rounded-lg text-text-secondary hover:bg-surface-elevated"
                >
                  <X size={15} aria-hidden />
                </ActionButton>
              )}
              <ActionButton
                aria-label="Les opp søkeordet"
                title="Les opp søkeordet høyt"
                onAction={() => {
                  if (word) props.onSpeak(word, speechLang);
                }}
                className="inline-flex h-7 w-7 items-center justify-center rounded-lg text-brand hover:bg-surface-elevated"
              >
                <Volume2 size={16} aria-hidden />
              </ActionButton>
            </div>
          </div>
          <ToolbarButtons
            desktop={desktop}
            compactMode={compactMode}
            featureToggles={settings.featureToggles}
            onChangeFeatureToggles={settings.onChangeFeatureToggles}
            liveTypingEnabled={settings.liveTypingEnabled}
            onToggleLiveTyping={(on) => void settings.handleToggleLiveTyping(on)}
            settingsOpen={settingsOpen}
            alwaysOnTopFull={settings.alwaysOnTopFull}
            onToggleAlwaysOnTop={props.onToggleAlwaysOnTop}
            onOpenHelp={props.onOpenHelp}
            onOpenSettings={props.onOpenSettings}
            onExpand={() => props.onExpandFromCompact()}
            onToggleCompact={props.onToggleCompact}
            onClose={props.onClose}
            onReadSelection={props.onReadSelection}
            onStopSpeech={props.onStopSpeech}
            onDictated={(text) => deliverDictation(text, { insert: props.onInsertWord, search: onChangeQuery, compact: compactMode })}
            lastReadPreview={lastReadPreview}
            speakWord={word}
            speechLang={speechLang}
            onVisibleCountChange={setVisibleButtons}
            onStatusMessage={showStatus}
          />
        </div>
        <div className="absolute left-0 right-0 top-full z-40 px-1">
          {statusText !== null && (
            <div
              role="tooltip"
              className="mx-auto mt-1 w-fit max-w-full rounded-lg border border-border-subtle bg-surface-elevated px-3 py-1.5 text-xs text-text-primary shadow-lg"
            >
              {statusText}
            </div>
          )}
          {listShown && (
            <SuggestionDropdown
              suggestions={suggestions}
              compactMode={compactMode}
              activeIndex={activeIndex}
              onSelect={(w, lang) => {
                setListOpen(false);
                props.onSelectSuggestion(w, lang);
              }}
              onExpandWithWord={(w, lang) => {
                setListOpen(false);
                props.onExpandFromCompact(w, lang);
              }}
              onInsertWord={props.onInsertWord}
              onSpeak={(w) => props.onSpeak(w, speechLang)}
              onInspectCardOpen={setCardOpen}
            />
          )}
        </div>
        {!compactMode && lastReadPreview && (
          <p role="status" aria-live="polite" className="mt-2 truncate text-xs text-text-secondary">
            Leser opp: <span className="text-text-primary">«{lastReadPreview}»</span>
          </p>
        )}
      </section>
    </PressContext.Provider>
  );
}

