// A stand-in for the reading tab's panel. It takes the same props as the real panel and is
// replaced by it (one import in SettingsView) when that lands.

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
