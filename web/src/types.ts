// JSON records answered by the native commands; keys exactly as the program writes them.

export interface PredictionItem {
  word: string;
  language: string;
  wordClass: string;
  definition: string;
  matchReason: string;
  score: number | null;
}

export interface InflectionItem {
  form: string;
  tag: string;
}

export interface CrossRef {
  word: string;
  language: string;
  note: string | null;
}

export interface LexiconEntry {
  id: number;
  word: string;
  normWord: string;
  phoneticKey: string;
  language: string;
  wordClass: string;
  gender: string | null;
  frequencyRank: number;
  definition: string;
  examples: string[];
  synonyms: string[];
  /** Absent in entries made by the page's own engine. */
  antonyms?: string[];
  crossRefs: CrossRef[];
  dyslexiaNote: string | null;
  inflections: InflectionItem[];
}

/** An entry made by the page's own engine: a `LexiconEntry` without antonyms and cross references. */
export type LocalLexiconEntry = Omit<LexiconEntry, 'antonyms' | 'crossRefs'>;

export interface ForeignConjugationItem {
  label: string;
  form: string;
  transliteration: string | null;
}

export interface BilingualEntry {
  sourceWord: string;
  sourceLang: string;
  targetLang: string;
  translation: string;
  transliteration: string | null;
  wordClass: string | null;
  exampleSource: string | null;
  exampleTarget: string | null;
  usageNote: string | null;
  conjugations: ForeignConjugationItem[];
}

export interface PiiScrubResult {
  sanitizedText: string;
  redactedFnrCount: number;
  redactedEmailCount: number;
  redactedPhoneCount: number;
  gdprCompliant: boolean;
}

export interface DictationStartResult {
  recording: boolean;
  modelReady: boolean;
  installingFirstTime: boolean;
  message: string;
}

export interface SpeechPlaybackState {
  active: boolean;
  paused: boolean;
}

export interface LiveTypingState {
  enabled: boolean;
  trusted: boolean;
  currentWord: string;
  replaceChars: number;
  activeIndex: number | null;
  seq: number;
}

export interface ExamStatus {
  active: boolean;
  sebDetected: boolean;
  manualLock: boolean;
  networkTerminated: boolean;
  statusLabel: string;
}

export interface UpdateStatus {
  currentVersion: string;
  latestVersion: string;
  updateAvailable: boolean;
  readyToInstall: boolean;
  stagedVersion: string | null;
  releaseNotes: string | null;
  downloadUrl: string | null;
  isPortable: boolean;
}

export interface VoicePack {
  lang: string;
  label: string;
  modelName: string;
  sizeMb: number;
  installed: boolean;
  engineLabel: string;
}
