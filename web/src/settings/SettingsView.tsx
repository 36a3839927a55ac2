// The settings area that replaces the dictionary in the full layout: the sidebar of five tabs and
// the chosen tab's panel under a header with three ways out. Every control stores its setting at
// once; there is no save step.

import { useEffect, useState } from 'react';
import { BookOpen, CircleHelp, X } from 'lucide-react';
import { getUpdateStatus } from '../bridge/commands';
import { useSettings } from './SettingsContext';
import type { ExamStatus, UpdateStatus } from '../types';
import { AboutPanel } from './AboutPanel';
import { CustomWordsPanel } from '../custom/CustomWordsPanel';
import { ReadingSettingsPanel } from './ReadingSettingsPanel';
import { LanguageSettingsPanel } from './LanguageSettingsPanel';
import { SettingsSidebar } from './SettingsSidebar';
import { SETTINGS_TAB_TITLES, type SettingsTabId } from './settingsTables';
import { WritingSettingsPanel } from './WritingSettingsPanel';

export interface SettingsViewProps {
  examStatus: ExamStatus;
  onCloseSettings(): void;
  onShowDictionary(): void;
  onOpenHelp(): void;
  onOpenPrivacy(): void;
  onSpeak(text: string, lang: string): void;
  /** Personal words changed: open searches run again. */
  onCustomWordsChanged(): void;
}

export function SettingsView(props: SettingsViewProps) {
  const settings = useSettings();
  const { examStatus, onCloseSettings, onShowDictionary, onOpenHelp, onOpenPrivacy, onSpeak } = props;
  // Unmounted when the view closes, so it opens on the reading tab every time.
  const [tab, setTab] = useState<SettingsTabId>('reading');
  const [updStatus, setUpdStatus] = useState<UpdateStatus | undefined>(undefined);

  useEffect(() => {
    let live = true;
    void getUpdateStatus().then((status) => {
      if (live) setUpdStatus(status);
    });
    return () => {
      live = false;
    };
  }, []);

  const { title, subtitle } = SETTINGS_TAB_TITLES[tab];
  const button =
    'inline-flex items-center gap-1.5 rounded-lg border border-border-subtle bg-surface-elevated px-3 py-1.5 text-sm font-semibold hover:border-brand';

  return (
    <section
      aria-label="Lumora Innstillinger"
      className="mt-4 flex min-h-0 flex-1 flex-col overflow-hidden rounded-2xl border border-border-subtle bg-surface-card text-text-primary md:flex-row"
    >
      <SettingsSidebar activeTab={tab} onSelectTab={setTab} />
      <div className="flex min-w-0 flex-1 flex-col">
        <header className="flex flex-wrap items-start gap-2 border-b border-border-subtle p-4">
          <div className="min-w-0 flex-1">
            <h2 className="text-xl font-bold">{title}</h2>
            <p className="text-sm text-text-secondary">{subtitle}</p>
          </div>
          <button type="button" aria-label="Gå til ordbokoppslag" onClick={onShowDictionary} className={button}>
            <BookOpen size={16} aria-hidden />
            Ordbok
          </button>
          <button type="button" onClick={onOpenHelp} className={button}>
            <CircleHelp size={16} aria-hidden />
            Hjelp
          </button>
          <button type="button" aria-label="Lukk innstillinger" onClick={onCloseSettings} className={button}>
            <X size={16} aria-hidden />
            Lukk
          </button>
        </header>
        <div
          id="settings-panel"
          role="tabpanel"
          aria-labelledby={`settings-tab-${tab}`}
          className="min-h-0 flex-1 overflow-y-auto overscroll-contain p-4"
        >
          {tab === 'reading' && (
            <ReadingSettingsPanel
              speechRate={settings.speechRate}
              onChangeSpeechRate={settings.setSpeechRate}
              onTestVoice={onSpeak}
              fontProfile={settings.fontProfile}
              onChangeFontProfile={settings.setFontProfile}
              fontScale={settings.fontScale}
              onChangeFontScale={settings.setFontScale}
              examActive={examStatus.active}
            />
          )}
          {tab === 'writing' && <WritingSettingsPanel />}
          {tab === 'wordlists' && (
            <div className="flex flex-col gap-1">
              <h3 className="text-lg font-bold">Personlige ordlister og egne fagbegreper</h3>
              <p className="text-text-secondary">
                Legg til egne ord, lokale stedsnavn eller faguttrykk med tilpasset uttale og forklaring.
              </p>
              <CustomWordsPanel examActive={examStatus.active} onSpeak={onSpeak} onChanged={props.onCustomWordsChanged} />
            </div>
          )}
          {tab === 'languages' && <LanguageSettingsPanel />}
          {tab === 'about' && (
            <AboutPanel updStatus={updStatus} onStatus={setUpdStatus} onOpenHelp={onOpenHelp} onOpenPrivacy={onOpenPrivacy} />
          )}
        </div>
      </div>
    </section>
  );
}
