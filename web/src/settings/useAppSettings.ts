// The user's settings: read from storage once, stored again at every change.

import { useCallback, useRef, useState } from 'react';
import {
  refreshAccessibilityPermission,
  setAutostart,
  toggleLiveTyping,
  updateCaretPopup,
} from '../bridge/commands';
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

  onChangeStartupMode(mode: StartupMode): void;
  onToggleAlwaysOnTopFull(on: boolean): void;
  onToggleAutostart(on: boolean): Promise<void>;
  handleToggleLiveTyping(on: boolean): Promise<void>;
  onChangeLanguageFilter(filter: LanguageFilter): void;
  /** A Norwegian variant chosen in a language picker: the filter changes and speech and search go back to Norwegian. */
  onChooseVariant(filter: LanguageFilter): void;
  onToggleForeignLang(code: string): void;
  onSetForeignLangsPreset(list: readonly string[]): void;
  onChangeFeatureToggles(toggles: FeatureToggles): void;
  onChangeSpeechRate(rate: number): void;
  setFontProfile(profile: FontProfile): void;
  setFontScale(scale: number): void;
  setActiveForeignLang(code: string): void;
  setLiveTypingEnabled(on: boolean): void;
  setAutostartState(on: boolean): void;
  setAlwaysOnTopFull(on: boolean): void;
}

export function useAppSettings(): AppSettings {
  const [startupMode, setStartupMode] = useState(() => parseStartupMode(readStored(KEYS.startupMode)));
  const [alwaysOnTopFull, setAlwaysOnTopFull] = useState(() => parseAlwaysOnTopFull(readStored(KEYS.alwaysOnTopFull)));
  const [liveTypingEnabled, setLiveTypingEnabled] = useState(() => parseFlagOn(readStored(KEYS.liveTyping)));
  const [languageFilter, setLanguageFilter] = useState(() => parseLanguageFilter(readStored(KEYS.languageFilter)));
  const [enabledForeignLangs, setEnabledForeignLangs] = useState(() =>
    parseEnabledForeignLangs(readStored(KEYS.enabledLangs)),
  );
  const [featureToggles, setFeatureToggles] = useState(() => parseFeatureToggles(readStored(KEYS.featureToggles)));
  const [speechRate, setSpeechRate] = useState(() => parseSpeechRate(readStored(KEYS.speechRate)));
  const speechRateRef = useRef(speechRate);
  const [activeForeignLang, setActiveForeignLang] = useState('no');
  const [fontProfile, setFontProfile] = useState<FontProfile>('hyperlegible');
  const [fontScale, setFontScale] = useState(100);
  const [autostart, setAutostartState] = useState(false);

  const onChangeStartupMode = useCallback((mode: StartupMode) => {
    setStartupMode(mode);
    writeStored(KEYS.startupMode, mode);
  }, []);

  const onToggleAlwaysOnTopFull = useCallback((on: boolean) => {
    setAlwaysOnTopFull(on);
    writeStored(KEYS.alwaysOnTopFull, on ? 'true' : 'false');
  }, []);

  const onToggleAutostart = useCallback(async (on: boolean) => {
    setAutostartState(await setAutostart(on));
  }, []);

  const handleToggleLiveTyping = useCallback(async (on: boolean) => {
    setLiveTypingEnabled(on);
    writeStored(KEYS.liveTyping, on ? 'true' : 'false');
    const state = await toggleLiveTyping(on);
    if (on) {
      if (state && state.trusted === false) await refreshAccessibilityPermission();
    } else {
      await updateCaretPopup({ visible: false, count: 0 });
    }
  }, []);

  const onChangeLanguageFilter = useCallback((filter: LanguageFilter) => {
    setLanguageFilter(filter);
    writeStored(KEYS.languageFilter, filter);
  }, []);

  const onChooseVariant = useCallback(
    (filter: LanguageFilter) => {
      onChangeLanguageFilter(filter);
      setActiveForeignLang('no');
    },
    [onChangeLanguageFilter],
  );

  // Toggles must build on the newest list, also when several arrive before a render.
  const enabledRef = useRef(enabledForeignLangs);

  // A foreign language that leaves the enabled list can no longer be the active one.
  const applyForeignLangs = useCallback((list: string[]) => {
    enabledRef.current = list;
    setEnabledForeignLangs(list);
    writeStored(KEYS.enabledLangs, JSON.stringify(list));
    setActiveForeignLang((active) => (isForeignLanguageCode(active) && !list.includes(active) ? 'no' : active));
  }, []);

  const onToggleForeignLang = useCallback(
    (code: string) => {
      if (!isForeignLanguageCode(code)) return;
      const current = enabledRef.current;
      applyForeignLangs(current.includes(code) ? current.filter((c) => c !== code) : [...current, code]);
    },
    [applyForeignLangs],
  );

  const onSetForeignLangsPreset = useCallback(
    (list: readonly string[]) => {
      const clean: string[] = [];
      for (const code of list) if (isForeignLanguageCode(code) && !clean.includes(code)) clean.push(code);
      applyForeignLangs(clean);
    },
    [applyForeignLangs],
  );

  const onChangeFeatureToggles = useCallback((toggles: FeatureToggles) => {
    setFeatureToggles(toggles);
    writeStored(KEYS.featureToggles, JSON.stringify(toggles));
  }, []);

  const onChangeSpeechRate = useCallback((rate: number) => {
    speechRateRef.current = rate;
    setSpeechRate(rate);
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
    onChangeStartupMode,
    onToggleAlwaysOnTopFull,
    onToggleAutostart,
    handleToggleLiveTyping,
    onChangeLanguageFilter,
    onChooseVariant,
    onToggleForeignLang,
    onSetForeignLangsPreset,
    onChangeFeatureToggles,
    onChangeSpeechRate,
    setFontProfile,
    setFontScale,
    setActiveForeignLang,
    setLiveTypingEnabled,
    setAutostartState,
    setAlwaysOnTopFull,
  };
}
