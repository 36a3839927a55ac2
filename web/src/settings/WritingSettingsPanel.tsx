// The writing tab: start mode, autostart, always on top, live typing and the suggestion count on
// the desktop; in a browser a note on what the web app does and what needs the desktop program.

import { detectDesktopApp } from '../bridge/native';
import { useSettings } from './SettingsContext';
import { CheckboxRow, SuggestionCountSlider } from './controls';
import { STARTUP_MODE_OPTIONS } from './settingsTables';

export function WritingSettingsPanel() {
  const settings = useSettings();
  if (!detectDesktopApp()) {
    return (
      <div className="flex flex-col gap-3">
        <h3 className="text-lg font-bold">Nettbrett og Chromebook (PWA)</h3>
        <p className="text-text-secondary">Lumora kjører direkte i nettleseren og tilpasser seg automatisk skjermen.</p>
        <div className="flex flex-col gap-2 rounded-xl border border-border-subtle bg-surface-elevated/40 p-4">
          <p>
            Når du bruker Lumora som nettapp (PWA) på Chromebook eller iPad, fungerer ordbøker, stavekontroll og
            talesyntese 100 % lokalt.
          </p>
          <p className="text-sm text-text-secondary">
            Skrivebordsfunksjoner som oppgavelinje-minimering, festing over andre programmer og ordforslag direkte i
            skrivemarkøren i eksterne apper er kun tilgjengelige i den installerte skrivebordsappen for Linux.
          </p>
        </div>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-4">
      <div>
        <h3 className="text-lg font-bold">Skrivestøtte og vindusoppførsel</h3>
        <p className="text-text-secondary">
          Bestem hvordan Lumora skal vises på skrivebordet og integrere seg med tekstbehandlere som Word og Docs.
        </p>
      </div>
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-2 font-semibold">Oppstartsvisning når Lumora åpnes:</legend>
        <div className="grid gap-2 sm:grid-cols-2">
          {STARTUP_MODE_OPTIONS.map((option) => {
            const current = settings.startupMode === option.value;
            return (
              <button
                key={option.value}
                type="button"
                aria-pressed={current}
                onClick={() => settings.setStartupMode(option.value)}
                className={`rounded-xl border-2 p-3 text-left ${
                  current
                    ? 'border-brand bg-brand text-white'
                    : 'border-border-subtle bg-surface-elevated/40 text-text-primary hover:border-brand'
                }`}
              >
                <span className="block font-semibold">{option.title}</span>
                <span className={`block text-sm ${current ? 'text-white/90' : 'text-text-secondary'}`}>
                  {option.description}
                </span>
              </button>
            );
          })}
        </div>
      </fieldset>
      <CheckboxRow
        label="Start automatisk ved innlogging"
        description="Lumora starter i bakgrunnen klar til bruk når maskinen slås på."
        checked={settings.autostart}
        onChange={(on) => void settings.setAutostart(on)}
      />
      <CheckboxRow
        label="Fest alltid øverst over andre programmer"
        description="Sørger for at verktøylinjen ikke skjules bak Word, OneNote eller Docs."
        checked={settings.alwaysOnTopFull}
        onChange={settings.setAlwaysOnTopFull}
      />
      <CheckboxRow
        label="Direkte skrivestøtte ved skrivemarkør (Word / nettleser)"
        description="Viser en liten flytende ordforslag-boks rett under skrivemarkøren mens du skriver, med direkte hurtigtaster og fonologisk dysleksistøtte. Slått av som standard for å unngå forstyrrelser."
        checked={settings.liveTypingEnabled}
        onChange={(on) => void settings.setLiveTypingEnabled(on)}
      />
      <SuggestionCountSlider
        description="Velg hvor mange forslag som skal vises i forslagsvinduet ved skrivemarkøren (3 til 10 ord). Standard er 6."
        toggles={settings.featureToggles}
        onChangeFeatureToggles={settings.setFeatureToggles}
      />
    </div>
  );
}
