// The main window: settings, layout (full, compact pill, micro logo), views and the start sequence.
// Its parts live beside it: windowState (the layout reducer), useExamStatus, useNativeEvents,
// useReadAloud and useWindowLayout. A new view mounts in the render below, a new native event in
// useNativeEvents.

import { useCallback, useLayoutEffect, useReducer, useState } from 'react';
import {
  getAutostartStatus,
  hideWindow,
  insertWordIntoActiveApp,
  lookupWord,
  prepareForeignVoice,
  refreshAccessibilityPermission,
  toggleLiveTyping,
} from '../bridge/commands';
import { detectDesktopApp } from '../bridge/native';
import { isForeignLanguageCode } from '../lang/languages';
import { useDictionarySearch, type SearchScope } from '../search/useDictionarySearch';
import { KEYS, parseLayoutMode, readStored } from '../settings/storage';
import { useAppSettings } from '../settings/useAppSettings';
import { useLiveTypingPoll } from '../caret/useLiveTypingPoll';
import { InstallTipsBanner } from '../toolbar/InstallTipsBanner';
import { SearchToolbar } from '../toolbar/SearchToolbar';
import type { StatusNotice } from '../toolbar/useStatusTooltip';
import { DictionaryView, type DictionaryTab } from '../dictionary/DictionaryView';
import { HelpDialog, PrivacyDialog } from '../views/Dialogs';
import { SettingsView } from '../settings/SettingsView';
import { initialLayout } from './layout';
import { useExamStatus } from './useExamStatus';
import { useNativeEvents } from './useNativeEvents';
import { useReadAloud } from './useReadAloud';
import { useWindowLayout } from './useWindowLayout';
import { windowReducer } from './windowState';

export function MainWindowApp() {
  // First, so its start request is the first the program sees.
  const examStatus = useExamStatus();
  const settings = useAppSettings();
  const desktop = detectDesktopApp();
  const [state, dispatch] = useReducer(windowReducer, undefined, () => ({
    ...initialLayout(parseLayoutMode(readStored(KEYS.currentMode)), desktop, settings.startupMode),
    view: 'dictionary' as const,
    settingsFromCompact: false,
  }));
  const { compactMode, microMode, view } = state;

  const [query, setQuery] = useState('');
  const [searchScope, setSearchScope] = useState<SearchScope>('headword');
  const [customWordsRev, setCustomWordsRev] = useState(0);
  const [activeTab, setActiveTab] = useState<DictionaryTab>('definition');
  const [helpOpen, setHelpOpen] = useState(false);
  const [privacyOpen, setPrivacyOpen] = useState(false);
  const [statusNotice, setStatusNotice] = useState<StatusNotice | null>(null);

  const dialogOpen = helpOpen || privacyOpen;
  // Under Safe Exam Browser the window always stays on top.
  const alwaysOnTop = settings.alwaysOnTopFull || examStatus.sebDetected;

  const search = useDictionarySearch({
    query,
    languageFilter: settings.languageFilter,
    activeForeignLang: settings.activeForeignLang,
    enabledForeignLangs: settings.enabledForeignLangs,
    searchScope,
    onChangeSearchScope: setSearchScope,
    focusMode: settings.featureToggles.focusMode === true,
    examActive: examStatus.active,
    customWordsRev,
  });
  const { setSelectedEntry } = search;
  useLiveTypingPoll({ enabled: settings.liveTypingEnabled, languageFilter: settings.languageFilter, featureToggles: settings.featureToggles, speechRateRef: settings.speechRateRef });

  const notify = useCallback((text: string) => setStatusNotice((n) => ({ id: (n?.id ?? 0) + 1, text })), []);
  const reading = useReadAloud(settings, notify);

  // --- operations ---

  const showEntry = (word: string, language: string) => {
    void lookupWord(word, language, examStatus.active).then((entry) => {
      if (entry) setSelectedEntry(entry);
    });
  };

  const selectSuggestion = (word: string, language?: string) => {
    setQuery(word);
    showEntry(word, language || settings.languageFilter);
  };

  const enterMicro = () => {
    // A browser tab has no window to shrink.
    if (!desktop) return;
    if (settings.startupMode === 'tray') {
      void hideWindow();
      return;
    }
    dispatch({ type: 'enterMicro' });
  };

  const expandFromCompact = (word?: string, language?: string) => {
    dispatch({ type: 'expand' });
    if (word) selectSuggestion(word, language);
  };

  const closeToolbar = () => {
    dispatch({ type: 'closeToolbar', sebDetected: examStatus.sebDetected });
    if (!examStatus.sebDetected) void hideWindow();
  };

  const changeQuery = (text: string) => {
    setQuery(text);
    if (text.trim() !== '') dispatch({ type: 'queryTyped' });
  };

  const selectForeignLanguage = (code: string) => {
    settings.setActiveForeignLang(code);
    if (code !== 'no') {
      setActiveTab('bilingual');
      void prepareForeignVoice(code);
    } else if (activeTab === 'bilingual') {
      setActiveTab('definition');
    }
  };

  const insertWord = (word: string) => {
    if (compactMode) setQuery('');
    void insertWordIntoActiveApp(word).then((ok) => {
      if (!ok) void refreshAccessibilityPermission();
    });
  };

  useNativeEvents(settings, {
    openSettingsFromTray: () => dispatch({ type: 'openSettingsFromTray' }),
    readSelection: () => void reading.readSelection(),
    escape: () => {
      // Escape closes an open dialog (or, for the guide, nothing): never the settings behind it too.
      if (dialogOpen) return;
      if (view === 'settings') dispatch({ type: 'closeSettings' });
      else if (settings.startupMode === 'tray') void hideWindow();
    },
    openWord: (word, lang) => {
      dispatch({ type: 'expand' });
      setActiveTab('definition');
      setQuery(word);
      showEntry(word, lang);
    },
  });

  // --- start sequence ---

  // Runs before the children's effects, so the start requests are the first the program sees.
  useLayoutEffect(() => {
    void getAutostartStatus().then(settings.setAutostartState);
    void toggleLiveTyping(settings.liveTypingEnabled);
    if (settings.startupMode === 'tray') void hideWindow();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const compactOverlayChange = useWindowLayout({
    state,
    dispatch,
    startupMode: settings.startupMode,
    dialogOpen,
    alwaysOnTop,
    sebDetected: examStatus.sebDetected,
  });

  // --- render ---

  const hit = search.bilingualHits[0];
  const selectedWord =
    isForeignLanguageCode(settings.activeForeignLang) && hit
      ? hit.sourceLang !== 'no'
        ? hit.sourceWord
        : hit.translation
      : (search.selectedEntry?.word ?? null);
  const bilingualTabLabel = `Oversettelse (${settings.enabledForeignLangs.length} valgte språk)`;

  const overlay = compactMode && !dialogOpen;
  // Settings fill the window below the toolbar and scroll inside their own panel, so the
  // toolbar never scrolls away.
  const settingsShown = !compactMode && view === 'settings';
  const rootClass = overlay
    ? microMode
      ? 'flex h-full w-full items-center justify-center overflow-hidden bg-transparent p-0'
      : 'h-full w-full bg-transparent p-1'
    : settingsShown
      ? 'flex h-full flex-col overflow-hidden bg-surface-canvas p-4'
      : 'min-h-full bg-surface-canvas p-4';

  return (
    <div
      className={`font-profile-${settings.fontProfile} ${rootClass}`}
      style={{ fontSize: `${settings.fontScale}%` }}
      data-layout={microMode ? 'micro' : compactMode ? 'compact' : 'full'}
    >
      <InstallTipsBanner />
      <main
        id="main-workspace"
        tabIndex={-1}
        className={settingsShown ? 'flex min-h-0 flex-1 flex-col outline-none' : 'outline-none'}
      >
        <h1 className="visually-hidden">
          Lumora – Offline Lese- og Skrivestøtte, Fonologisk Stavekontroll og Flerspråklig Ordbok
        </h1>
        <SearchToolbar
          desktop={desktop}
          query={query}
          onChangeQuery={changeQuery}
          suggestions={search.suggestions}
          searchScope={searchScope}
          onChangeSearchScope={setSearchScope}
          selectedWord={selectedWord}
          compactMode={compactMode}
          microMode={microMode}
          examActive={examStatus.active}
          networkOff={examStatus.networkTerminated}
          settings={settings}
          alwaysOnTop={alwaysOnTop}
          settingsOpen={view === 'settings'}
          lastReadPreview={reading.lastReadPreview}
          readingLine={reading.readingLine}
          onSpeechState={reading.onSpeechState}
          statusNotice={statusNotice}
          onEnterMicro={enterMicro}
          onLeaveMicro={() => dispatch({ type: 'leaveMicro' })}
          onSelectSuggestion={selectSuggestion}
          onExpandFromCompact={expandFromCompact}
          onInsertWord={insertWord}
          onSpeak={reading.speak}
          onReadSelection={() => void reading.readSelection()}
          onStopSpeech={reading.stopSpeech}
          onOpenSettings={() => dispatch({ type: 'toggleSettings' })}
          onOpenHelp={() => setHelpOpen(true)}
          onToggleCompact={() => dispatch({ type: 'toggleCompact' })}
          onToggleAlwaysOnTop={() => settings.onToggleAlwaysOnTopFull(!settings.alwaysOnTopFull)}
          onClose={closeToolbar}
          onSelectForeignLanguage={selectForeignLanguage}
          onCompactOverlayChange={compactOverlayChange}
        />
        {!compactMode &&
          (view === 'settings' ? (
            <SettingsView
              settings={settings}
              examStatus={examStatus}
              onCloseSettings={() => dispatch({ type: 'closeSettings' })}
              onShowDictionary={() => dispatch({ type: 'showDictionary' })}
              onOpenHelp={() => setHelpOpen(true)}
              onOpenPrivacy={() => setPrivacyOpen(true)}
              onSpeak={reading.speak}
              onCustomWordsChanged={() => setCustomWordsRev((r) => r + 1)}
            />
          ) : (
            <DictionaryView
              query={query}
              languageFilter={settings.languageFilter}
              activeForeignLang={settings.activeForeignLang}
              enabledForeignLangs={settings.enabledForeignLangs}
              searchScope={searchScope}
              onChangeSearchScope={setSearchScope}
              search={search}
              activeTab={activeTab}
              onChangeTab={setActiveTab}
              bilingualTabLabel={bilingualTabLabel}
              examStatus={examStatus}
              featureToggles={settings.featureToggles}
              onOpenSettings={() => dispatch({ type: 'toggleSettings' })}
              onSpeak={reading.speak}
              onSelectWord={selectSuggestion}
              onSelectForeignLanguage={selectForeignLanguage}
              onSetQuery={changeQuery}
              onChooseVariant={settings.onChooseVariant}
            />
          ))}
      </main>
      <HelpDialog open={helpOpen} onClose={() => setHelpOpen(false)} />
      <PrivacyDialog open={privacyOpen} onClose={() => setPrivacyOpen(false)} />
    </div>
  );
}
