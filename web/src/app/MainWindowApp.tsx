// The main window: settings, layout (full, compact pill, micro logo), views and the start sequence.
// Its parts live beside it: windowState (the layout reducer), useDictionaryState, useExamStatus,
// useNativeEvents, useReadAloud and useWindowLayout. A new view mounts in the render below, a new
// native event in useNativeEvents.

import { useCallback, useLayoutEffect, useReducer, useState } from 'react';
import { hideWindow, insertWordIntoActiveApp, toggleLiveTyping } from '../bridge/commands';
import { detectDesktopApp } from '../bridge/native';
import { useAccessibilityPermission } from '../bridge/useAccessibilityPermission';
import { DictionaryView } from '../dictionary/DictionaryView';
import { SettingsContext } from '../settings/SettingsContext';
import { SettingsView } from '../settings/SettingsView';
import { KEYS, parseLayoutMode, readStored } from '../settings/storage';
import { useAppSettings } from '../settings/useAppSettings';
import { useLiveTypingPoll } from '../caret/useLiveTypingPoll';
import { InstallTipsBanner } from '../toolbar/InstallTipsBanner';
import { SearchToolbar } from '../toolbar/SearchToolbar';
import type { StatusNotice } from '../toolbar/useStatusTooltip';
import { HelpDialog, PrivacyDialog } from '../views/Dialogs';
import { initialLayout, rootClass } from './layout';
import { useDictionaryState } from './useDictionaryState';
import { useExamStatus } from './useExamStatus';
import { useNativeEvents } from './useNativeEvents';
import { useReadAloud } from './useReadAloud';
import { useWindowLayout } from './useWindowLayout';
import { windowReducer } from './windowState';

export function MainWindowApp() {
  // First, so its start request is the first the program sees.
  const examStatus = useExamStatus();
  const settings = useAppSettings();
  const askPermission = useAccessibilityPermission();
  const desktop = detectDesktopApp();
  const [state, dispatch] = useReducer(windowReducer, undefined, () => ({
    ...initialLayout(parseLayoutMode(readStored(KEYS.currentMode)), desktop, settings.startupMode),
    view: 'dictionary' as const,
    settingsFromCompact: false,
  }));
  const { compactMode, microMode, view } = state;

  const [helpOpen, setHelpOpen] = useState(false);
  const [privacyOpen, setPrivacyOpen] = useState(false);
  const [statusNotice, setStatusNotice] = useState<StatusNotice | null>(null);

  const dialogOpen = helpOpen || privacyOpen;
  // Under Safe Exam Browser the window always stays on top.
  const alwaysOnTop = settings.alwaysOnTopFull || examStatus.sebDetected;

  const dict = useDictionaryState(settings, examStatus.active, () => dispatch({ type: 'queryTyped' }));
  useLiveTypingPoll({ enabled: settings.liveTypingEnabled, languageFilter: settings.languageFilter, featureToggles: settings.featureToggles, speechRateRef: settings.speechRateRef });

  const notify = useCallback((text: string) => setStatusNotice((n) => ({ id: (n?.id ?? 0) + 1, text })), []);
  const reading = useReadAloud(settings, notify, askPermission);

  // --- operations ---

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
    if (word) dict.selectSuggestion(word, language);
  };

  const closeToolbar = () => {
    dispatch({ type: 'closeToolbar', sebDetected: examStatus.sebDetected });
    if (!examStatus.sebDetected) void hideWindow();
  };

  const insertWord = (word: string) => {
    if (compactMode) dict.setQuery('');
    void insertWordIntoActiveApp(word).then((ok) => {
      if (!ok) askPermission();
    });
  };

  const toggleSettings = () => dispatch({ type: 'toggleSettings' });
  const openHelp = () => setHelpOpen(true);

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
      dict.openWord(word, lang);
    },
  });

  // --- start sequence ---

  // Runs before the children's effects, so the start requests are the first the program sees.
  useLayoutEffect(() => {
    settings.readAutostart();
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

  const overlay = compactMode && !dialogOpen;
  const settingsShown = !compactMode && view === 'settings';

  return (
    <SettingsContext.Provider value={settings}>
      <div
        className={`font-profile-${settings.fontProfile} ${rootClass(state, overlay, settingsShown)}`}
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
            query={dict.query}
            onChangeQuery={dict.changeQuery}
            suggestions={dict.search.suggestions}
            searchScope={dict.searchScope}
            onChangeSearchScope={dict.setSearchScope}
            selectedWord={dict.selectedWord}
            compactMode={compactMode}
            microMode={microMode}
            examActive={examStatus.active}
            networkOff={examStatus.networkTerminated}
            alwaysOnTop={alwaysOnTop}
            settingsOpen={view === 'settings'}
            reading={reading}
            statusNotice={statusNotice}
            onEnterMicro={enterMicro}
            onLeaveMicro={() => dispatch({ type: 'leaveMicro' })}
            onSelectSuggestion={dict.selectSuggestion}
            onExpandFromCompact={expandFromCompact}
            onInsertWord={insertWord}
            onOpenSettings={toggleSettings}
            onOpenHelp={openHelp}
            onToggleCompact={() => dispatch({ type: 'toggleCompact' })}
            onClose={closeToolbar}
            onSelectForeignLanguage={dict.selectForeignLanguage}
            onCompactOverlayChange={compactOverlayChange}
          />
          {!compactMode &&
            (view === 'settings' ? (
              <SettingsView
                examStatus={examStatus}
                onCloseSettings={() => dispatch({ type: 'closeSettings' })}
                onShowDictionary={() => dispatch({ type: 'showDictionary' })}
                onOpenHelp={openHelp}
                onOpenPrivacy={() => setPrivacyOpen(true)}
                onSpeak={reading.speak}
                onCustomWordsChanged={dict.customWordsChanged}
              />
            ) : (
              <DictionaryView
                query={dict.query}
                searchScope={dict.searchScope}
                onChangeSearchScope={dict.setSearchScope}
                search={dict.search}
                activeTab={dict.activeTab}
                onChangeTab={dict.setActiveTab}
                onOpenSettings={toggleSettings}
                onSpeak={reading.speak}
                onSelectWord={dict.selectSuggestion}
                onSelectForeignLanguage={dict.selectForeignLanguage}
                onSetQuery={dict.changeQuery}
              />
            ))}
        </main>
        <HelpDialog open={helpOpen} onClose={() => setHelpOpen(false)} />
        <PrivacyDialog open={privacyOpen} onClose={() => setPrivacyOpen(false)} />
      </div>
    </SettingsContext.Provider>
  );
}
