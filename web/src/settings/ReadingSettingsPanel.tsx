// The reading settings tab: speech rate with its presets, the reading font, text size and
// light/dark, and the voices (the program's voice packs, or the browser's voices).

import { Moon, Sun } from 'lucide-react';
import { detectDesktopApp } from '../bridge/native';
import type { FontProfile } from './useAppSettings';
import { BrowserVoicePicker } from './BrowserVoicePicker';
import { toggleColorScheme } from './colorSchemeToggle';
import { isPresetChosen, RATE_TEST_SENTENCE, SPEECH_RATE_PRESETS } from './speechTables';
import { VoicePackList } from './VoicePackList';

export interface ReadingSettingsPanelProps {
  speechRate: number;
  onChangeSpeechRate(rate: number): void;
  /** Speaks a text through the main window's speak operation. */
  onTestVoice(text: string, lang: string): void;
  fontProfile: FontProfile;
  onChangeFontProfile(profile: FontProfile): void;
  fontScale: number;
  onChangeFontScale(scale: number): void;
  examActive: boolean;
}

const FONT_CHOICES: readonly { profile: FontProfile; label: string }[] = [
  { profile: 'hyperlegible', label: 'Atkinson Hyperlegible (Anbefalt)' },
  { profile: 'dyslexic', label: 'OpenDyslexic (Ekstra bokstavavstand)' },
  { profile: 'standard', label: 'System Standard' },
];

/** 100 → 115 → 130 → 100; anything else starts again at 100. */
export function nextFontScale(scale: number): number {
  if (scale === 100) return 115;
  if (scale === 115) return 130;
  return 100;
}

const chip = (chosen: boolean) =>
  `rounded-lg border px-3 py-1.5 text-sm font-semibold ${
    chosen ? 'border-brand bg-brand text-white' : 'border-border-subtle bg-surface-elevated text-text-primary'
  }`;

export function ReadingSettingsPanel(props: ReadingSettingsPanelProps) {
  const { speechRate, onChangeSpeechRate, onTestVoice, fontProfile, onChangeFontProfile, fontScale, onChangeFontScale } =
    props;
  const percent = Math.round(speechRate * 100);
  return (
    <div className="mt-4 flex flex-col gap-5" data-exam={props.examActive ? 'true' : 'false'}>
      <div>
        <h3 className="text-lg font-bold">Lese- og taleinnstillinger</h3>
        <p className="text-sm text-text-secondary">
          Juster opplesningshastighet, dysleksivennlige skrifttyper og fargetema for optimal lesbarhet.
        </p>
      </div>

      <section aria-label="Lesehastighet" className="flex flex-col gap-2">
        <div className="flex flex-wrap items-center gap-3">
          <span className="font-semibold">Lesehastighet for tale ({percent} %):</span>
          <button type="button" className={chip(false)} onClick={() => onTestVoice(RATE_TEST_SENTENCE, 'no')}>
            Test stemme
          </button>
        </div>
        <div className="flex flex-wrap gap-2">
          {SPEECH_RATE_PRESETS.map((p) => {
            const chosen = isPresetChosen(speechRate, p.rate);
            return (
              <button
                key={p.rate}
                type="button"
                aria-pressed={chosen}
                className={chip(chosen)}
                onClick={() => onChangeSpeechRate(p.rate)}
              >
                {p.label}
              </button>
            );
          })}
        </div>
      </section>

      <section aria-label="Lesefont" className="flex flex-col gap-2">
        <span className="font-semibold">Dysleksivennlig lesefont:</span>
        <div className="flex flex-wrap gap-2">
          {FONT_CHOICES.map((f) => (
            <button
              key={f.profile}
              type="button"
              aria-pressed={fontProfile === f.profile}
              className={chip(fontProfile === f.profile)}
              onClick={() => onChangeFontProfile(f.profile)}
            >
              {f.label}
            </button>
          ))}
        </div>
        <p className="text-xs text-text-secondary">
          Designet spesielt for å gjøre det lettere å skille like bokstaver (b/d, p/q).
        </p>
      </section>

      <section aria-label="Tekststørrelse og kontrast" className="flex flex-col gap-2">
        <span className="font-semibold">Tekststørrelse og kontrast:</span>
        <div className="flex flex-wrap gap-2">
          <button type="button" className={chip(false)} onClick={() => onChangeFontScale(nextFontScale(fontScale))}>
            Tekst: {fontScale} %
          </button>
          <button type="button" className={`${chip(false)} inline-flex items-center gap-1`} onClick={() => toggleColorScheme()}>
            <Sun size={16} aria-hidden />
            <Moon size={16} aria-hidden />
            Lys / Mørk
          </button>
        </div>
        <p className="text-xs text-text-secondary">WCAG AAA kontrasttilpasset i begge moduser.</p>
      </section>

      {detectDesktopApp() ? <VoicePackList onTestVoice={onTestVoice} /> : <BrowserVoicePicker onTestVoice={onTestVoice} />}
    </div>
  );
}
