// The main window: settings, layout (full, compact pill, micro logo), views, native events,
// keyboard shortcuts and the start sequence.

import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import {
  BUILT_IN_EXAM_STATUS,
  getAutostartStatus,
  getExamStatus,
  hideWindow,
  insertWordIntoActiveApp,
  lookupWord,
  prepareForeignVoice,
  quitApp,
  refreshAccessibilityPermission,
  setPillWindowMode,
  speakSelectedText,
  speakText,
  stopSpeech,
  toggleLiveTyping,
} from '../bridge/commands';
import { detectDesktopApp, errorText, listenNative } from '../bridge/native';
import { isForeignLanguageCode, speechLanguage } from '../languages';
import { useDictionarySearch } from '../search/useDictionarySearch';
import { KEYS, parseLayoutMode, parseOpenWordRequest, readStored, writeStored } from '../settings/storage';
import { useAppSettings } from '../settings/useAppSettings';
import { useLiveTypingPoll } from '../caret/useLiveTypingPoll';
import { InstallTipsBanner } from '../toolbar/InstallTipsBanner';
import { SearchToolbar, type CompactOverlay, type StatusNotice } from '../toolbar/SearchToolbar';
import type { ExamStatus } from '../types';
import { DictionaryView } from '../views/DictionaryView';
import { HelpDialog, PrivacyDialog } from '../views/Dialogs';
import { SettingsView } from '../views/SettingsView';
import { initialLayout, layoutRequest, layoutToStore } from './layout';

export type DictionaryTab = 'definition' | 'inflection' | 'bilingual';
export type View = 'dictionary' | 'settings';

export const PREVIEW_LENGTH = 120;
export const ACCESSIBILITY_HINT = 'Gi tilgang i System Settings → Privacy & Security → Accessibility';

export function MainWindowApp() {
  const settings = useAppSettings();
  const desktop = detectDesktopApp();
  const [start] = useState(() => initialLayout(parseLayoutMode(readStored(KEYS.currentMode)), desktop, settings.startupMode));

  const [query, setQuery] = useState('');
  const [customWordsRev] = useState(0);
  const [compactMode, setCompactMode] = useState(start.compactMode);
  const [microMode, setMicroMode] = useState(start.microMode);
  const [activeTab, setActiveTab] = useState<DictionaryTab>('definition');
  const [view, setView] = useState<View>('dictionary');
  const [settingsFromCompact, setSettingsFromCompact] = useState(false);
  const [helpOpen, setHelpOpen] = useState(false);
  const [privacyOpen, setPrivacyOpen] = useState(false);
  const [lastReadPreview, setLastReadPreview] = useState<string | null>(null);
  const [examStatus, setExamStatus] = useState<ExamStatus>({ ...BUILT_IN_EXAM_STATUS });
  const [statusNotice, setStatusNotice] = useState<StatusNotice | null>(null);

  const dialogOpen = helpOpen || privacyOpen;
  // Under Safe Exam Browser the window always stays on top.
  const alwaysOnTop = settings.alwaysOnTopFull || examStatus.sebDetected;

  const search = useDictionarySearch({
    query,
    languageFilter: settings.languageFilter,
    examActive: examStatus.active,
    customWordsRev,
  });
  const { setSelectedEntry } = search;
  useLiveTypingPoll({ enabled: settings.liveTypingEnabled, languageFilter: settings.languageFilter, featureToggles: settings.featureToggles, speechRateRef: settings.speechRateRef });

  const notify = useCallback((text: string) => setStatusNotice((n) => ({ id: (n?.id ?? 0) + 1, text })), []);

  // --- operations ---

  const selectSuggestion = (word: string, language?: string) => {
    setQuery(word);
    void lookupWord(word, language || settings.languageFilter, examStatus.active).then((entry) => {
      if (entry) setSelectedEntry(entry);
    });
  };

  const showSettings = () => {
    setSettingsFromCompact(compactMode);
    setMicroMode(false);
    setCompactMode(false);
    setView('settings');
  };

  const closeSettings = () => {
    setView('dictionary');
    if (settingsFromCompact) setCompactMode(true);
    setSettingsFromCompact(false);
  };

  const openSettings = () => {
    if (view === 'settings' && !compactMode) closeSettings();
    else showSettings();
  };

  const enterMicro = () => {
    // A browser tab has no window to shrink.
    if (!desktop) return;
    if (settings.startupMode === 'tray') {
      void hideWindow();
      return;
    }
    setCompactMode(true);
    setMicroMode(true);
  };

  const ops = {
    selectSuggestion,
    // The tray's settings item only ever opens settings.
    openSettingsFromTray: () => {
      if (!(view === 'settings' && !compactMode)) showSettings();
    },
    closeSettings,
    readSelection: async () => {
      try {
        const text = ((await speakSelectedText(settings.speechRateRef.current, speechLanguage(settings.activeForeignLang))) ?? '').trim();
        if (text !== '') {
          setLastReadPreview(text.slice(0, PREVIEW_LENGTH));
        } else {
          void refreshAccessibilityPermission();
          setLastReadPreview(ACCESSIBILITY_HINT);
        }
      } catch (err) {
        const message = errorText(err, 'Feil: Kunne ikke lese markert tekst.');
        setLastReadPreview(message);
        notify(message);
      }
    },
    stopSpeech: () => {
      setLastReadPreview(null);
      void stopSpeech();
    },
    escape: () => {
      if (view === 'settings') closeSettings();
      else if (settings.startupMode === 'tray' && !dialogOpen) void hideWindow();
    },
    openWord: (word: string, lang: string) => {
      setMicroMode(false);
      setCompactMode(false);
      setView('dictionary');
      setActiveTab('definition');
      setQuery(word);
      void lookupWord(word, lang, examStatus.active).then((entry) => {
        if (entry) setSelectedEntry(entry);
      });
    },
  };
  const opsRef = useRef(ops);
  opsRef.current = ops;

  const expandFromCompact = (word?: string, language?: string) => {
    setMicroMode(false);
    setCompactMode(false);
    setView('dictionary');
    if (word) selectSuggestion(word, language);
  };

  const toggleCompact = () => {
    setMicroMode(false);
    setCompactMode((c) => !c);
    setView('dictionary');
  };

  const closeToolbar = () => {
    if (view === 'settings' && settingsFromCompact) {
      setView('dictionary');
      setCompactMode(true);
      setSettingsFromCompact(false);
    }
    if (examStatus.sebDetected) {
      setCompactMode(true);
      setMicroMode(true);
    } else {
      void hideWindow();
    }
  };

  const changeQuery = (text: string) => {
    setQuery(text);
    if (text.trim() !== '' && view === 'settings') {
      setView('dictionary');
      setSettingsFromCompact(false);
    }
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

  const speak = (text: string, lang = 'no') => {
    setLastReadPreview(text.slice(0, PREVIEW_LENGTH));
    void speakText(text, settings.speechRateRef.current, lang);
  };

  const firstLayout = useRef(true);
  const layoutApplied = useRef(false);
  const compactOverlayChange = (overlay: CompactOverlay) => {
    if (!compactMode || microMode || dialogOpen) return;
    // A window hidden at start in start mode "tray" gets no size until its first layout.
    if (settings.startupMode === 'tray' && !layoutApplied.current) return;
    void setPillWindowMode({ compact: true, micro: false, ...overlay, alwaysOnTopFull: alwaysOnTop });
  };

  // --- start sequence ---

  // Runs before the children's effects, so the start requests are the first the program sees.
  useLayoutEffect(() => {
    void getExamStatus().then(setExamStatus);
    void getAutostartStatus().then(settings.setAutostartState);
    void toggleLiveTyping(settings.liveTypingEnabled);
    if (settings.startupMode === 'tray') void hideWindow();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    const releases = [
      listenNative('lumora://open-settings', () => opsRef.current.openSettingsFromTray()),
      listenNative('lumora://live-typing-toggled', (on) => {
        if (typeof on === 'boolean') settings.setLiveTypingEnabled(on);
      }),
      listenNative('lumora://set-language', (code) => {
        if (typeof code !== 'string' || code === '') return;
        if (code === 'nb') settings.onChangeLanguageFilter('nob');
        else if (code === 'nn') settings.onChangeLanguageFilter('nno');
        else if (code === 'all') settings.onChangeLanguageFilter('all');
        else settings.setActiveForeignLang(code);
      }),
      listenNative('lumora://speak-selection', () => void opsRef.current.readSelection()),
      listenNative('lumora://speech-stopped', () => void stopSpeech()),
      listenNative('lumora-reopen-activate', () => void getExamStatus().then(setExamStatus)),
    ];

    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'q') {
        e.preventDefault();
        void quitApp();
      } else if (e.key === 'Escape') {
        opsRef.current.escape();
      }
    };
    const onStorage = (e: StorageEvent) => {
      if (e.key !== KEYS.openWordRequest || !e.newValue) return;
      const request = parseOpenWordRequest(e.newValue);
      if (request) opsRef.current.openWord(request.word, request.lang);
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('storage', onStorage);
    return () => {
      for (const release of releases) release();
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('storage', onStorage);
    };
    // The settings' setters are stable; everything else is read through opsRef.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // --- layout ---

  useEffect(() => {
    const first = firstLayout.current;
    firstLayout.current = false;
    // Start mode "tray" keeps the window hidden: its first layout is not applied.
    if (first && settings.startupMode === 'tray') return;
    layoutApplied.current = true;
    void setPillWindowMode(layoutRequest({ compactMode, microMode }, dialogOpen, alwaysOnTop));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [compactMode, microMode, alwaysOnTop, dialogOpen]);

  useEffect(() => {
    if (view === 'settings' && settingsFromCompact) return;
    writeStored(KEYS.currentMode, layoutToStore({ compactMode, microMode }));
  }, [compactMode, microMode, view, settingsFromCompact]);

  useEffect(() => {
    if (examStatus.sebDetected && !compactMode) setCompactMode(true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [examStatus.sebDetected]);

  const overlay = compactMode && !dialogOpen;
  useEffect(() => {
    document.documentElement.classList.toggle('lumora-overlay', overlay);
  }, [overlay]);

  // --- render ---

  const hit = search.bilingualHits[0];
  const selectedWord =
    isForeignLanguageCode(settings.activeForeignLang) && hit
      ? hit.sourceLang !== 'no'
        ? hit.sourceWord
        : hit.translation
      : (search.selectedEntry?.word ?? null);
  const bilingualTabLabel = `Oversettelse (${settings.enabledForeignLangs.length} valgte språk)`;

  const rootClass = overlay
    ? microMode
      ? 'flex h-full w-full items-center justify-center overflow-hidden bg-transparent p-0'
      : 'h-full w-full bg-transparent p-1'
    : 'min-h-full bg-surface-canvas p-4';

  return (
    <div
      className={`font-profile-${settings.fontProfile} ${rootClass}`}
      style={{ fontSize: `${settings.fontScale}%` }}
      data-layout={microMode ? 'micro' : compactMode ? 'compact' : 'full'}
    >
      <InstallTipsBanner />
      <main id="main-workspace" tabIndex={-1} className="outline-none">
        <h1 className="visually-hidden">
          Lumora – Offline Lese- og Skrivestøtte, Fonologisk Stavekontroll og Flerspråklig Ordbok
        </h1>
        <SearchToolbar
          desktop={desktop}
          query={query}
          onChangeQuery={changeQuery}
          suggestions={search.suggestions}
          selectedWord={selectedWord}
          compactMode={compactMode}
          microMode={microMode}
          examActive={examStatus.active}
          settings={settings}
          alwaysOnTop={alwaysOnTop}
          settingsOpen={view === 'settings'}
          lastReadPreview={lastReadPreview}
          statusNotice={statusNotice}
          onEnterMicro={enterMicro}
          onLeaveMicro={() => {
            setMicroMode(false);
            setCompactMode(true);
          }}
          onSelectSuggestion={selectSuggestion}
          onExpandFromCompact={expandFromCompact}
          onInsertWord={insertWord}
          onSpeak={speak}
          onReadSelection={() => void ops.readSelection()}
          onStopSpeech={ops.stopSpeech}
          onOpenSettings={openSettings}
          onOpenHelp={() => setHelpOpen(true)}
          onToggleCompact={toggleCompact}
          onToggleAlwaysOnTop={() => settings.onToggleAlwaysOnTopFull(!settings.alwaysOnTopFull)}
          onClose={closeToolbar}
          onSelectForeignLanguage={selectForeignLanguage}
          onCompactOverlayChange={compactOverlayChange}
        />
        {!compactMode &&
          (view === 'settings' ? (
            <SettingsView
              onCloseSettings={closeSettings}
              onShowDictionary={() => setView('dictionary')}
              onOpenHelp={() => setHelpOpen(true)}
            />
          ) : (
            <DictionaryView selectedEntry={search.selectedEntry} bilingualTabLabel={bilingualTabLabel} />
          ))}
      </main>
      <HelpDialog open={helpOpen} onClose={() => setHelpOpen(false)} />
      <PrivacyDialog open={privacyOpen} onClose={() => setPrivacyOpen(false)} />
    </div>
  );
}
