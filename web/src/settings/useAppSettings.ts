// The user's settings: read from storage once, stored again at every change. One naming rule:
// set<Setting>(value) changes a setting (and stores it or tells the program), toggle<Item>(item)
// flips one member of a list, note<Setting>(value) takes over what the program itself reports.

import { useCallback, useRef, useState } from 'react';
import { getAutostartStatus, setAutostart, toggleLiveTyping, updateCaretPopup } from '../bridge/commands';
import { useAccessibilityPermission } from '../bridge/useAccessibilityPermission';
import { isForeignLanguageCode } from '../lang/languages';
import {
  KEYS,
  parseAlwaysOnTopFull,
  parseEnabledForeignLangs,
  parseFeatureToggles,
  parseFlagOn,
  parseLanguageFilter,
  parseSpeechRate,
  parseStartupMode,
  readStored,
  writeStored,
  type FeatureToggles,
  type LanguageFilter,
  type StartupMode,
} from './storage';

export type FontProfile = 'hyperlegible' | 'dyslexic' | 'standard';

export interface AppSettings {
  startupMode: StartupMode;
  alwaysOnTopFull: boolean;
  liveTypingEnabled: boolean;
  languageFilter: LanguageFilter;
  enabledForeignLangs: string[];
  featureToggles: FeatureToggles;
  speechRate: number;
  /** The rate as running speech requests must read it, also inside long-lived callbacks. */
  speechRateRef: { readonly current: number };
  activeForeignLang: string;
  fontProfile: FontProfile;
  fontScale: number;
  autostart: boolean;

  setStartupMode(mode: StartupMode): void;
  setAlwaysOnTopFull(on: boolean): void;
  setAutostart(on: boolean): Promise<void>;
  setLiveTypingEnabled(on: boolean): Promise<void>;
  setLanguageFilter(filter: LanguageFilter): void;
  /** A Norwegian variant chosen in a language picker: the filter changes and speech and search go back to Norwegian. */
  setVariant(filter: LanguageFilter): void;
  toggleForeignLang(code: string): void;
  setForeignLangs(list: readonly string[]): void;
  setFeatureToggles(toggles: FeatureToggles): void;
  setSpeechRate(rate: number): void;
  setFontProfile(profile: FontProfile): void;
  setFontScale(scale: number): void;
  setActiveForeignLang(code: string): void;
  /** The program switched live typing itself (tray menu). */
  noteLiveTypingEnabled(on: boolean): void;
  /** Asks the program whether it starts at login. */
  readAutostart(): void;
}

export function useAppSettings(): AppSettings {
  const askPermission = useAccessibilityPermission();
  const [startupMode, storeStartupMode] = useState(() => parseStartupMode(readStored(KEYS.startupMode)));
  const [alwaysOnTopFull, storeAlwaysOnTopFull] = useState(() => parseAlwaysOnTopFull(readStored(KEYS.alwaysOnTopFull)));
  const [liveTypingEnabled, noteLiveTypingEnabled] = useState(() => parseFlagOn(readStored(KEYS.liveTyping)));
  const [languageFilter, storeLanguageFilter] = useState(() => parseLanguageFilter(readStored(KEYS.languageFilter)));
  const [enabledForeignLangs, storeEnabledForeignLangs] = useState(() =>
    parseEnabledForeignLangs(readStored(KEYS.enabledLangs)),
  );
  const [featureToggles, storeFeatureToggles] = useState(() => parseFeatureToggles(readStored(KEYS.featureToggles)));
  const [speechRate, storeSpeechRate] = useState(() => parseSpeechRate(readStored(KEYS.speechRate)));
  const speechRateRef = useRef(speechRate);
  const [activeForeignLang, setActiveForeignLang] = useState('no');
  const [fontProfile, setFontProfile] = useState<FontProfile>('hyperlegible');
  const [fontScale, setFontScale] = useState(100);
  const [autostart, noteAutostart] = useState(false);

  const setStartupMode = useCallback((mode: StartupMode) => {
    storeStartupMode(mode);
    writeStored(KEYS.startupMode, mode);
  }, []);

  const setAlwaysOnTopFull = useCallback((on: boolean) => {
    storeAlwaysOnTopFull(on);
    writeStored(KEYS.alwaysOnTopFull, on ? 'true' : 'false');
  }, []);

  const changeAutostart = useCallback(async (on: boolean) => {
    noteAutostart(await setAutostart(on));
  }, []);

  const readAutostart = useCallback(() => void getAutostartStatus().then(noteAutostart), []);

  const setLiveTypingEnabled = useCallback(
    async (on: boolean) => {
      noteLiveTypingEnabled(on);
      writeStored(KEYS.liveTyping, on ? 'true' : 'false');
      const state = await toggleLiveTyping(on);
      if (on) {
        if (state && state.trusted === false) askPermission();
      } else {
        await updateCaretPopup({ visible: false, count: 0 });
      }
    },
    [askPermission],
  );

  const setLanguageFilter = useCallback((filter: LanguageFilter) => {
    storeLanguageFilter(filter);
    writeStored(KEYS.languageFilter, filter);
  }, []);

  const setVariant = useCallback(
    (filter: LanguageFilter) => {
      setLanguageFilter(filter);
      setActiveForeignLang('no');
    },
    [setLanguageFilter],
  );

  // Toggles must build on the newest list, also when several arrive before a render.
  const enabledRef = useRef(enabledForeignLangs);

  // A foreign language that leaves the enabled list can no longer be the active one.
  const applyForeignLangs = useCallback((list: string[]) => {
    enabledRef.current = list;
    storeEnabledForeignLangs(list);
    writeStored(KEYS.enabledLangs, JSON.stringify(list));
    setActiveForeignLang((active) => (isForeignLanguageCode(active) && !list.includes(active) ? 'no' : active));
  }, []);

  const toggleForeignLang = useCallback(
    (code: string) => {
      if (!isForeignLanguageCode(code)) return;
      const current = enabledRef.current;
      applyForeignLangs(current.includes(code) ? current.filter((c) => c !== code) : [...current, code]);
    },
    [applyForeignLangs],
  );

  const setForeignLangs = useCallback(
    (list: readonly string[]) => {
      const clean: string[] = [];
      for (const code of list) if (isForeignLanguageCode(code) && !clean.includes(code)) clean.push(code);
      applyForeignLangs(clean);
    },
    [applyForeignLangs],
  );

  const setFeatureToggles = useCallback((toggles: FeatureToggles) => {
    storeFeatureToggles(toggles);
    writeStored(KEYS.featureToggles, JSON.stringify(toggles));
  }, []);

  const setSpeechRate = useCallback((rate: number) => {
    speechRateRef.current = rate;
    storeSpeechRate(rate);
    writeStored(KEYS.speechRate, String(rate));
  }, []);

  return {
    startupMode,
    alwaysOnTopFull,
    liveTypingEnabled,
    languageFilter,
    enabledForeignLangs,
    featureToggles,
    speechRate,
    speechRateRef,
    activeForeignLang,
    fontProfile,
    fontScale,
    autostart,
    setStartupMode,
    setAlwaysOnTopFull,
    setAutostart: changeAutostart,
    setLiveTypingEnabled,
    setLanguageFilter,
    setVariant,
    toggleForeignLang,
    setForeignLangs,
    setFeatureToggles,
    setSpeechRate,
    setFontProfile,
    setFontScale,
    setActiveForeignLang,
    noteLiveTypingEnabled,
    readAutostart,
  };
}
