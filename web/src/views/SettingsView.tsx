// The settings area that replaces the dictionary in the full layout, in its basic form:
// the header with its three ways out, and the editor of personal words.

import { CustomWordsPanel } from '../custom/CustomWordsPanel';

interface SettingsViewProps {
  onCloseSettings(): void;
  onShowDictionary(): void;
  onOpenHelp(): void;
  examActive: boolean;
  onSpeak(text: string, language: string): void;
  onCustomWordsChanged(): void;
}

export function SettingsView({ onCloseSettings, onShowDictionary, onOpenHelp, ...words }: SettingsViewProps) {
  const button = 'rounded-lg border border-border-subtle bg-surface-elevated px-3 py-1.5 text-sm font-semibold';
  return (
    <section
      aria-label="Lumora Innstillinger"
      className="mt-4 min-h-[560px] rounded-2xl border border-border-subtle bg-surface-card p-5 text-text-primary"
    >
      <header className="flex flex-wrap items-start gap-3">
        <div className="min-w-0 flex-1">
          <h2 className="text-xl font-bold">Lese og tale</h2>
          <p className="text-sm text-text-secondary">Tilpass lesehastighet, dysleksifonter og taleinnstillinger</p>
        </div>
        <button type="button" aria-label="Gå til ordbokoppslag" onClick={onShowDictionary} className={button}>
          Ordbok
        </button>
        <button type="button" onClick={onOpenHelp} className={button}>
          Hjelp
        </button>
        <button type="button" aria-label="Lukk innstillinger" onClick={onCloseSettings} className={button}>
          Lukk
        </button>
      </header>
      <div className="mt-4">
        <CustomWordsPanel examActive={words.examActive} onSpeak={words.onSpeak} onChanged={words.onCustomWordsChanged} />
      </div>
    </section>
  );
}
