// The settings view's fixed tables: tabs, start modes, feature toggles and toolbar buttons.

import {
  Download,
  Eye,
  Globe,
  Info,
  Keyboard,
  ListPlus,
  Mic,
  MousePointerClick,
  PenTool,
  Volume2,
  type LucideIcon,
} from 'lucide-react';
import { DEFAULT_FEATURE_TOGGLES, type FeatureToggles, type StartupMode } from './storage';

export { DEFAULT_FEATURE_TOGGLES };

export type SettingsTabId = 'reading' | 'writing' | 'wordlists' | 'languages' | 'about';

export interface SettingsTab {
  id: SettingsTabId;
  label: string;
  description: string;
  icon: LucideIcon;
}

/** Sidebar order; the view opens on the first every time it is shown. */
export const SETTINGS_TABS: readonly SettingsTab[] = [
  { id: 'reading', label: 'Lese', description: 'Tale og lesefont', icon: Volume2 },
  { id: 'writing', label: 'Skrive', description: 'Skrivestøtte og visning', icon: PenTool },
  { id: 'wordlists', label: 'Ordlister', description: 'Egne ord og uttale', icon: ListPlus },
  { id: 'languages', label: 'Språk', description: 'Målform og ordbøker', icon: Globe },
  { id: 'about', label: 'Om Lumora', description: 'Versjon og oppdateringer', icon: Info },
];

export const SETTINGS_TAB_TITLES: Readonly<Record<SettingsTabId, { title: string; subtitle: string }>> = {
  reading: { title: 'Lese og tale', subtitle: 'Tilpass lesehastighet, dysleksifonter og taleinnstillinger' },
  writing: {
    title: 'Skrive og vindusvisning',
    subtitle: 'Oppstartsmodus, festing på skrivebordet og direkte skrivestøtte',
  },
  wordlists: { title: 'Personlige ordlister', subtitle: 'Legg til egne fagord, dialektord og uttaleregler' },
  // Bokmål and Nynorsk plus the 18 foreign languages of the flag menu.
  languages: { title: 'Språk og ordbøker', subtitle: 'Bokmål, Nynorsk, 18 fremmedspråk og aktive ordbokfunksjoner' },
  about: { title: 'Om Lumora', subtitle: 'Se hvilken versjon du har, og hent oppdateringer' },
};

export const STARTUP_MODE_OPTIONS: readonly { value: StartupMode; title: string; description: string }[] = [
  {
    value: 'pill',
    title: '1-linjes verktøylinje (Standard)',
    description: 'Kompakt flytende stripe som henger øverst på skjermen',
  },
  { value: 'logo', title: 'Kun flytende logo', description: 'Liten diskret knapp som ekspanderer ved klikk' },
  { value: 'full', title: 'Full ordbokvisning', description: 'Åpner rett i fullt ordbok- og oppslagsvindu' },
  {
    value: 'tray',
    title: 'Kun oppgavelinje / menylinje',
    description: 'Skjuler flytende ikon. Kjører i bakgrunnen ved klokken',
  },
];

export type BooleanToggleKey =
  | 'focusMode'
  | 'showSyllables'
  | 'speakOnNavigate'
  | 'showAntonyms'
  | 'showIdioms'
  | 'showEtymology'
  | 'showSynonyms'
  | 'showDyslexiaNotes'
  | 'showForeignConjugations'
  | 'showBtnFocus'
  | 'showBtnLiveTyping'
  | 'showBtnDictation'
  | 'showBtnReadSelection'
  | 'showBtnSaveAudio';

/** The checkbox rows of the feature list, after the focus-mode button. */
export const FEATURE_TOGGLE_TEXTS: readonly { key: BooleanToggleKey; label: string; description: string }[] = [
  {
    key: 'showSyllables',
    label: 'Leddeling av ord (f.eks. sko·le)',
    description: 'Deler opp oppslagsord og forslag i lesbare stavelser.',
  },
  {
    key: 'speakOnNavigate',
    label: 'Les opp når man blar i forslag',
    description: 'Leser automatisk opp ordet når du blar med Pil opp/ned.',
  },
  {
    key: 'showAntonyms',
    label: 'Antonymer (motsatt betydning)',
    description: 'Viser motsetningsord (f.eks. aktiv ↔ passiv) i oppslag.',
  },
  {
    key: 'showIdioms',
    label: 'Idiomer og faste uttrykk',
    description: 'Viser faste uttrykk og talemåter med forklaring og opplesning.',
  },
  {
    key: 'showEtymology',
    label: 'Etymologi (ordhistorie)',
    description: 'Viser ordets historiske opphav (norrønt, latin, gresk, lavtysk).',
  },
  {
    key: 'showSynonyms',
    label: 'Synonymer og beslektede ord',
    description: 'Viser klikkbare synonymer for rikere ordforråd.',
  },
  {
    key: 'showDyslexiaNotes',
    label: 'Skrive- og uttaletips (Fokusstøtte)',
    description: 'Viser tips ved stumme bokstaver, dobbeltkonsonant og lydlikhet.',
  },
  {
    key: 'showForeignConjugations',
    label: 'Bøyningstabeller på fremmedspråk',
    description: 'Viser verbbøyning i tospråklig ordbok.',
  },
];

export const TOOLBAR_BUTTON_TOGGLES: readonly { key: BooleanToggleKey; label: string; icon: LucideIcon }[] = [
  { key: 'showBtnFocus', label: 'Fokusmodus', icon: Eye },
  { key: 'showBtnLiveTyping', label: 'Skrivestøtte', icon: Keyboard },
  { key: 'showBtnDictation', label: 'Diktering', icon: Mic },
  { key: 'showBtnReadSelection', label: 'Les markert', icon: MousePointerClick },
  { key: 'showBtnSaveAudio', label: 'Lagre lydfil', icon: Download },
];

/** The buttons a browser offers (the others need the desktop program). */
export const BROWSER_TOOLBAR_KEYS: readonly BooleanToggleKey[] = ['showBtnFocus', 'showBtnDictation'];

export const SUGGESTION_COUNT_MIN = 3;
export const SUGGESTION_COUNT_MAX = 10;
export const SUGGESTION_COUNT_DEFAULT = 6;

/** The slider's text as an integer (the default when it does not parse), clamped to 3..10. */
export function clampSuggestionCount(value: string): number {
  const n = Number.parseInt(value, 10);
  if (Number.isNaN(n)) return SUGGESTION_COUNT_DEFAULT;
  return Math.min(SUGGESTION_COUNT_MAX, Math.max(SUGGESTION_COUNT_MIN, n));
}

/** The stored count as the slider shows it: the default unless it is a number. */
export function shownSuggestionCount(toggles: FeatureToggles): number {
  const n = toggles.liveTypingSuggestionCount;
  return typeof n === 'number' && Number.isFinite(n) ? n : SUGGESTION_COUNT_DEFAULT;
}
