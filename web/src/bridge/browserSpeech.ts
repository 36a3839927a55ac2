// Speech synthesis and recognition of the browser, used in browser mode and when native speech fails.

import { SPEECH_LOCALES } from '../lang/languages';
import { KEYS, readStored } from '../settings/storage';
import type { DictationStartResult, SpeechPlaybackState } from '../types';

function synthesis(): SpeechSynthesis | null {
  return typeof window !== 'undefined' && 'speechSynthesis' in window ? window.speechSynthesis : null;
}

export function speechLocale(lang: string): string {
  if (lang === '') return 'nb-NO';
  return SPEECH_LOCALES[lang] ?? lang;
}

/** Preference of a voice by its name: natural voices first, eSpeak last. */
export function voiceNameRank(name: string): number {
  const n = name.toLowerCase();
  if (n.includes('natural') || n.includes('online')) return 5;
  if (n.includes('google')) return 4;
  if (n.includes('enhanced') || n.includes('premium')) return 3;
  if (n.includes('nora') || n.includes('hedda') || n.includes('jon')) return 2;
  if (n.includes('espeak')) return -1;
  return 0;
}

/** The stored voice when still offered, else the best-ranked voice of the locale's language. */
export function chooseVoice(
  voices: readonly SpeechSynthesisVoice[],
  locale: string,
  storedUri: string | null,
): SpeechSynthesisVoice | null {
  if (storedUri) {
    const stored = voices.find((v) => v.voiceURI === storedUri);
    if (stored) return stored;
  }
  const primary = locale.split('-')[0].toLowerCase();
  let best: SpeechSynthesisVoice | null = null;
  let bestRank = -Infinity;
  for (const voice of voices) {
    if (!voice.lang.toLowerCase().startsWith(primary)) continue;
    const rank = voiceNameRank(voice.name);
    if (rank > bestRank) {
      best = voice;
      bestRank = rank;
    }
  }
  return best;
}

export function speakWithBrowser(text: string, rate: number, lang: string): void {
  const synth = synthesis();
  if (!synth || typeof SpeechSynthesisUtterance === 'undefined') return;
  synth.cancel();
  const utterance = new SpeechSynthesisUtterance(text);
  utterance.lang = speechLocale(lang);
  utterance.rate = rate;
  const voice = chooseVoice(synth.getVoices(), utterance.lang, readStored(KEYS.pwaVoiceUri));
  if (voice) utterance.voice = voice;
  synth.speak(utterance);
}

export function cancelBrowserSpeech(): void {
  synthesis()?.cancel();
}

export function browserSpeechState(): SpeechPlaybackState {
  const synth = synthesis();
  if (!synth) return { active: false, paused: false };
  return { active: synth.speaking || synth.paused, paused: synth.paused };
}

/** Pauses or resumes; answers whether speech is paused afterwards. */
export function toggleBrowserPause(): boolean {
  const synth = synthesis();
  if (!synth) return false;
  if (synth.paused) {
    synth.resume();
    return false;
  }
  if (synth.speaking) {
    synth.pause();
    return true;
  }
  return false;
}

// --- dictation ---

interface RecognitionResultList {
  length: number;
  [index: number]: { [index: number]: { transcript: string } };
}
interface Recognition {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  onresult: ((event: { results: RecognitionResultList }) => void) | null;
  start(): void;
  stop(): void;
}
type RecognitionConstructor = new () => Recognition;

let recognizer: Recognition | null = null;
let transcript = '';

function recognitionConstructor(): RecognitionConstructor | null {
  const w = window as unknown as { SpeechRecognition?: RecognitionConstructor; webkitSpeechRecognition?: RecognitionConstructor };
  return w.SpeechRecognition ?? w.webkitSpeechRecognition ?? null;
}

export function startBrowserDictation(lang: string): DictationStartResult {
  const Ctor = recognitionConstructor();
  if (!Ctor) throw new Error('Nettleseren støtter ikke talegjenkjenning.');
  transcript = '';
  const rec = new Ctor();
  rec.lang = lang === 'no' || lang === 'all' ? 'nb-NO' : lang;
  rec.continuous = true;
  rec.interimResults = true;
  rec.onresult = (event) => {
    const parts: string[] = [];
    for (let i = 0; i < event.results.length; i++) parts.push(event.results[i][0].transcript);
    transcript = parts.join(' ').trim();
  };
  recognizer = rec;
  rec.start();
  return {
    recording: true,
    modelReady: true,
    installingFirstTime: false,
    message: 'Lytter... Snakk nå og klikk mikrofonen igjen når du er ferdig.',
  };
}

export function stopBrowserDictation(): string {
  if (recognizer) {
    try {
      recognizer.stop();
    } catch {
      // a recogniser that already ended
    }
    recognizer = null;
  }
  return transcript.trim();
}
