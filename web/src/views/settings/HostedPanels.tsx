// Stand-ins for the two panels that the reading and word-list tabs host. They take the same props
// as the real panels and are replaced by them (one import each in SettingsView) when those land.

import type { FontProfile } from '../../settings/useAppSettings';

export interface ReadingSettingsPanelProps {
  speechRate: number;
  onChangeSpeechRate(rate: number): void;
  onTestVoice(text: string, lang: string): void;
  fontProfile: FontProfile;
  onChangeFontProfile(profile: FontProfile): void;
  fontScale: number;
  onChangeFontScale(scale: number): void;
  examActive: boolean;
}

export function ReadingSettingsPanel({ speechRate }: ReadingSettingsPanelProps) {
  return (
    <div className="mt-4" data-testid="reading-settings-panel">
      <h3 className="text-lg font-bold">Lese- og taleinnstillinger</h3>
      <p className="text-sm text-text-secondary">Lesehastighet for tale ({Math.round(speechRate * 100)} %)</p>
    </div>
  );
}

export interface CustomWordsPanelProps {
  examActive: boolean;
  onSpeak(text: string, language: string): void;
  onChanged(): void;
}

export function CustomWordsPanel(_props: CustomWordsPanelProps) {
  return <div className="mt-4" data-testid="custom-words-panel" />;
}
