// The fixed tables of the speech controls: rate presets, the voice packs shown before the
// desktop program's own list arrives (the same rows as its voice table), test sentences.

import type { VoicePack } from '../types';

export const SPEECH_RATE_PRESETS: readonly { rate: number; label: string }[] = [
  { rate: 0.65, label: 'Rolig (65%)' },
  { rate: 1, label: 'Normal (100%)' },
  { rate: 1.35, label: 'Rask (135%)' },
  { rate: 1.65, label: 'Hurtig (165%)' },
];

/** A preset counts as chosen when the rate lies within 0.05 of it. */
export function isPresetChosen(rate: number, preset: number): boolean {
  return Math.abs(rate - preset) < 0.05;
}

const NEURAL = 'Nevral Piper ONNX (Offline)';
const SYSTEM = 'OS-syntese (Kan oppgraderes)';

function pack(lang: string, label: string, modelName: string, sizeMb: number): VoicePack {
  const installed = lang === 'no';
  return { lang, label, modelName, sizeMb, installed, engineLabel: installed ? NEURAL : SYSTEM };
}

export const DEFAULT_VOICE_PACKS: readonly VoicePack[] = [
  pack('no', 'Norsk (Bokmål/Nynorsk)', 'no_NO-talesyntese-medium', 61),
  pack('en', 'Engelsk (Lessac Neural)', 'en_US-lessac-medium', 61),
  pack('de', 'Tysk (Thorsten Neural)', 'de_DE-thorsten-medium', 60),
  pack('es', 'Spansk (Davefx Neural)', 'es_ES-davefx-medium', 61),
  pack('fr', 'Fransk (Siwis Neural)', 'fr_FR-siwis-medium', 61),
  pack('ar', 'Arabisk (Kareem Neural)', 'ar_JO-kareem-medium', 60),
  pack('uk', 'Ukrainsk (Lada Neural)', 'uk_UA-lada-x_low', 28),
  pack('ru', 'Russisk (Irina Neural)', 'ru_RU-irina-medium', 61),
  pack('tr', 'Tyrkisk (Dfki Neural)', 'tr_TR-dfki-medium', 60),
  pack('pl', 'Polsk (Darkman Neural)', 'pl_PL-darkman-medium', 61),
  pack('fa', 'Persisk/Dari (Amir Neural)', 'fa_IR-amir-medium', 60),
  pack('vi', 'Vietnamesisk (Vais1000 Neural)', 'vi_VN-vais1000-medium', 61),
  pack('it', 'Italiensk (Paola Neural)', 'it_IT-paola-medium', 61),
  pack('pt', 'Portugisisk (Faber Neural)', 'pt_BR-faber-medium', 61),
  pack('lt', 'Litauisk (Aiste Neural)', 'lt_LT-aiste-medium', 61),
  pack('th', 'Thai (Achara Neural)', 'th_TH-achara-medium', 60),
  pack('ku', 'Kurdisk (Berfin Neural)', 'ku_TR-berfin-medium', 73),
];

export const VOICE_TEST_SENTENCES: Readonly<Record<string, string>> = {
  no: 'Hei! Dette er den naturlige nevrale stemmen i Lumora.',
  en: 'Hello! This is the voice for English in Lumora.',
  de: 'Hallo! Das ist die deutsche Stimme in Lumora.',
  es: '¡Hola! Esta es la voz en español.',
  fr: 'Bonjour ! Voici la voix française.',
  ar: 'مرحباً! هذا هو الصوت العربي.',
  uk: 'Привіт! Це український голос.',
  ru: 'Привет! Это русский голос.',
  tr: 'Merhaba! Bu Türkçe sestir.',
  pl: 'Cześć! To jest polski głos.',
  fa: 'سلام! این صدای فارسی است.',
  vi: 'Xin chào! Đây là giọng nói tiếng Việt.',
  it: 'Ciao! Questa è la voce italiana.',
  pt: 'Olá! Esta é a voz em português.',
  lt: 'Labas! Tai lietuviškas balsas.',
  th: 'สวัสดี! นี่คือเสียงภาษาไทย',
  ku: 'Silav! Ev dengê kurdî ye.',
};

export const RATE_TEST_SENTENCE = 'Hei! Dette er en test av valgt lesehastighet i Lumora.';
export const BROWSER_VOICE_TEST_SENTENCE = 'Hei! Dette er en test av valgt nettleserstemme i Lumora.';
