// The page's persistent storage: every key, and the rule that decides which stored texts are accepted.
// Storage may be full or blocked; reads then give the defaults and writes are dropped.

import { DEFAULT_FOREIGN_LANGS, isForeignLanguageCode, isPageLanguageCode } from '../lang/languages';

export const KEYS = {
  startupMode: 'lumora-startup-mode',
  currentMode: 'lumora-current-mode',
  alwaysOnTopFull: 'lumora-always-on-top-full',
  liveTyping: 'lumora-live-typing',
  languageFilter: 'lumora-no-variant',
  enabledLangs: 'lumora-enabled-langs-v3',
  featureToggles: 'lumora-feature-toggles',
  speechRate: 'lumora-speech-rate',
  autostart: 'lumora-autostart',
  popupPinned: 'lumora-popup-pinned',
  popupCompact: 'lumora-popup-compact',
  openWordRequest: 'lumora-open-word-req',
  customWords: 'lumora-custom-words-v1',
  pwaVoiceUri: 'lumora-pwa-voice-uri',
  colorScheme: 'color-scheme',
} as const;

export const SESSION_KEYS = {
  pwaBannerClosed: 'lumora-pwa-banner-closed',
} as const;

export type StartupMode = 'pill' | 'logo' | 'full' | 'tray';
export type LayoutMode = 'micro' | 'pill' | 'full';
export type LanguageFilter = 'nob' | 'nno' | 'all';

export interface FeatureToggles {
  focusMode: boolean;
  showSyllables: boolean;
  speakOnNavigate: boolean;
  showAntonyms: boolean;
  showIdioms: boolean;
  showEtymology: boolean;
  showSynonyms: boolean;
  showDyslexiaNotes: boolean;
  showForeignConjugations: boolean;
  showBtnFocus: boolean;
  showBtnLiveTyping: boolean;
  showBtnDictation: boolean;
  showBtnReadSelection: boolean;
  showBtnSaveAudio: boolean;
  liveTypingSuggestionCount: number;
  [key: string]: unknown;
}

export const DEFAULT_FEATURE_TOGGLES: Readonly<FeatureToggles> = Object.freeze({
  focusMode: false,
  showSyllables: true,
  speakOnNavigate: true,
  showAntonyms: true,
  showIdioms: true,
  showEtymology: true,
  showSynonyms: true,
  showDyslexiaNotes: true,
  showForeignConjugations: true,
  showBtnFocus: true,
  showBtnLiveTyping: true,
  showBtnDictation: true,
  showBtnReadSelection: true,
  showBtnSaveAudio: true,
  liveTypingSuggestionCount: 6,
});

type StorageArea = 'localStorage' | 'sessionStorage';

function readArea(area: StorageArea, key: string): string | null {
  try {
    return window[area].getItem(key);
  } catch {
    return null;
  }
}

function writeArea(area: StorageArea, key: string, value: string): void {
  try {
    window[area].setItem(key, value);
  } catch {
    // A full or blocked storage loses the setting, never the page.
  }
}

export const readStored = (key: string): string | null => readArea('localStorage', key);
export const writeStored = (key: string, value: string): void => writeArea('localStorage', key, value);
export const readSession = (key: string): string | null => readArea('sessionStorage', key);
export const writeSession = (key: string, value: string): void => writeArea('sessionStorage', key, value);

const STARTUP_MODES: readonly StartupMode[] = ['pill', 'logo', 'full', 'tray'];
const LAYOUT_MODES: readonly LayoutMode[] = ['micro', 'pill', 'full'];
const LANGUAGE_FILTERS: readonly LanguageFilter[] = ['nob', 'nno', 'all'];

function oneOf<T extends string>(text: string | null, allowed: readonly T[]): T | null {
  return text !== null && (allowed as readonly string[]).includes(text) ? (text as T) : null;
}

export const parseStartupMode = (text: string | null): StartupMode => oneOf(text, STARTUP_MODES) ?? 'pill';
export const parseLayoutMode = (text: string | null): LayoutMode | null => oneOf(text, LAYOUT_MODES);
export const parseLanguageFilter = (text: string | null): LanguageFilter => oneOf(text, LANGUAGE_FILTERS) ?? 'all';

/** On unless the stored text is exactly "false". */
export const parseAlwaysOnTopFull = (text: string | null): boolean => text !== 'false';

/** On only for the exact text "true". */
export const parseFlagOn = (text: string | null): boolean => text === 'true';

/** The stored rate when it is a number from 0.5 to 2, else 1. */
export function parseSpeechRate(text: string | null): number {
  if (text === null || text.trim() === '') return 1;
  const rate = Number(text);
  return Number.isFinite(rate) && rate >= 0.5 && rate <= 2 ? rate : 1;
}

/**
 * The enabled foreign languages in the user's order. The codes become native arguments,
 * so only codes of the page's own table are kept (each once).
 */
export function parseEnabledForeignLangs(text: string | null): string[] {
  if (text === null) return [...DEFAULT_FOREIGN_LANGS];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [...DEFAULT_FOREIGN_LANGS];
  }
  if (!Array.isArray(parsed)) return [...DEFAULT_FOREIGN_LANGS];
  const codes: string[] = [];
  for (const code of parsed) {
    if (isForeignLanguageCode(code) && !codes.includes(code)) codes.push(code);
  }
  return codes;
}

/** The stored toggle object merged over the defaults (stored keys win). */
export function parseFeatureToggles(text: string | null): FeatureToggles {
  if (text === null) return { ...DEFAULT_FEATURE_TOGGLES };
  try {
    const parsed: unknown = JSON.parse(text);
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) {
      return { ...DEFAULT_FEATURE_TOGGLES, ...(parsed as Record<string, unknown>) };
    }
  } catch {
    // falls through to the defaults
  }
  return { ...DEFAULT_FEATURE_TOGGLES };
}

export const readFeatureToggles = (): FeatureToggles => parseFeatureToggles(readStored(KEYS.featureToggles));

export interface OpenWordRequest {
  word: string;
  lang: string;
  ts: number | null;
}

/** The caret popup's request to open a word; null when it holds no word or does not parse. */
export function parseOpenWordRequest(text: string | null): OpenWordRequest | null {
  if (!text) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!parsed || typeof parsed !== 'object') return null;
  const { word, lang, ts } = parsed as Record<string, unknown>;
  if (typeof word !== 'string' || word.trim() === '') return null;
  return {
    word,
    // The language becomes a native argument: only codes of the page's tables pass.
    lang: isPageLanguageCode(lang) ? lang : 'all',
    ts: typeof ts === 'number' ? ts : null,
  };
}
