// The languages tab: the Norwegian standard of the dictionary, then the feature settings
// (toolbar buttons, dictionary functions, the foreign languages of the flag menu).

import { Eye, EyeOff } from 'lucide-react';
import { detectDesktopApp } from '../bridge/native';
import { DEFAULT_FOREIGN_LANGS, FOREIGN_LANGUAGES } from '../lang/languages';
import type { LanguageFilter } from './storage';
import { useSettings } from './SettingsContext';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import { CheckboxRow, SuggestionCountSlider } from './controls';
import { BROWSER_TOOLBAR_KEYS, FEATURE_TOGGLE_TEXTS, TOOLBAR_BUTTON_TOGGLES } from './settingsTables';

const FILTER_OPTIONS: readonly { value: LanguageFilter; label: string }[] = [
  { value: 'all', label: 'Bokmål + Nynorsk (Bokmålsordboka og Nynorskordboka kombinert)' },
  { value: 'nob', label: 'Kun Bokmål (Bokmålsordboka)' },
  { value: 'nno', label: 'Kun Nynorsk (Nynorskordboka)' },
];

const pressedClass = (on: boolean) =>
  `inline-flex items-center gap-2 rounded-lg border-2 px-3 py-1.5 text-sm font-semibold ${
    on ? 'border-brand bg-brand text-white' : 'border-border-subtle bg-surface-elevated text-text-primary'
  }`;

export function LanguageSettingsPanel() {
  const settings = useSettings();
  return (
    <div className="flex flex-col gap-4">
      <div>
        <h3 className="text-lg font-bold">Språk, ordbøker og oversettelse</h3>
        <p className="text-text-secondary">
          Velg norsk målform (Bokmål og Nynorsk), aktiver fremmedspråk for skolen og skru av/på ordbokfunksjoner.
        </p>
      </div>
      <div className="flex flex-col gap-1.5">
        <label htmlFor="settings-lang-filter-tab" className="font-semibold">
          Norsk målform i ordboken:
        </label>
        <select
          id="settings-lang-filter-tab"
          value={settings.languageFilter}
          onChange={(e) => settings.setLanguageFilter(e.target.value as LanguageFilter)}
          className="rounded-lg border border-border-subtle bg-surface-elevated px-3 py-2 text-text-primary"
        >
          {FILTER_OPTIONS.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
        <p className="text-xs text-text-secondary">
          Kildemateriale fra åpne norske ordlister og ordbøker med fri lisens (se «Om Lumora»).
        </p>
      </div>
      <FeatureSettingsPanel />
    </div>
  );
}

export function FeatureSettingsPanel() {
  const settings = useSettings();
  const toggles = settings.featureToggles;
  const store = settings.setFeatureToggles;
  const flip = (key: string) => store({ ...toggles, [key]: !toggles[key] });
  const desktop = detectDesktopApp();
  const offered = TOOLBAR_BUTTON_TOGGLES.filter((b) => desktop || BROWSER_TOOLBAR_KEYS.includes(b.key));
  const showAll = () => {
    const all = { ...toggles };
    // Every button, also those a browser does not offer, so they show once the desktop program runs.
    for (const b of TOOLBAR_BUTTON_TOGGLES) all[b.key] = true;
    store(all);
  };
  const enabled = settings.enabledForeignLangs;
  return (
    <div className="flex flex-col gap-4">
      <section className="flex flex-col gap-2 rounded-xl border border-border-subtle p-3">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <h4 className="font-semibold">
            Synlige knapper på verktøylinjen (Pause og Stopp vises automatisk ved opplesning):
          </h4>
          <button type="button" onClick={showAll} className={pressedClass(false)}>
            Vis alle {offered.length} knapper
          </button>
        </div>
        <div className="flex flex-wrap gap-2">
          {offered.map(({ key, label, icon: Icon }) => (
            <button
              key={key}
              type="button"
              aria-pressed={toggles[key] === true}
              onClick={() => flip(key)}
              className={pressedClass(toggles[key] === true)}
            >
              <Icon size={16} aria-hidden />
              {label}
            </button>
          ))}
        </div>
      </section>

      <section className="flex flex-col gap-2">
        <h4 className="font-semibold">2. Fokusmodus, Leddeling, Opplesning ved blaing og Ordbokfunksjoner</h4>
        <div>
          <button
            type="button"
            aria-pressed={toggles.focusMode === true}
            onClick={() => flip('focusMode')}
            className={pressedClass(toggles.focusMode === true)}
          >
            {toggles.focusMode === true ? <Eye size={16} aria-hidden /> : <EyeOff size={16} aria-hidden />}
            {toggles.focusMode === true ? 'Fokusmodus: PÅ' : 'Fokusmodus: AV'}
          </button>
        </div>
        <div className="grid gap-2 md:grid-cols-2">
          {FEATURE_TOGGLE_TEXTS.map(({ key, label, description }) => (
            <CheckboxRow
              key={key}
              label={label}
              description={description}
              checked={toggles[key] === true}
              onChange={() => flip(key)}
            />
          ))}
        </div>
        <SuggestionCountSlider
          description="Velg hvor mange forslag som skal vises i forslagsvinduet når du skriver (3 til 10 ord)."
          toggles={toggles}
          onChangeFeatureToggles={store}
        />
      </section>

      <section className="flex flex-col gap-2">
        <h4 className="font-semibold">
          3. Synlige fremmed- og morsmålsspråk i flaggmenyen ({enabled.length} av {FOREIGN_LANGUAGES.length})
        </h4>
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            onClick={() => settings.setForeignLangs(DEFAULT_FOREIGN_LANGS)}
            className={pressedClass(false)}
          >
            Standard (EN / DE / FR / ES)
          </button>
          <button
            type="button"
            onClick={() => settings.setForeignLangs(FOREIGN_LANGUAGES.map((l) => l.code))}
            className={pressedClass(false)}
          >
            Velg alle {FOREIGN_LANGUAGES.length} språk
          </button>
        </div>
        <div className="grid grid-cols-2 gap-1.5 sm:grid-cols-3">
          {FOREIGN_LANGUAGES.map((lang) => (
            <label
              key={lang.code}
              className="flex cursor-pointer items-center gap-2 rounded-lg border border-border-subtle px-2 py-1.5"
            >
              <input
                type="checkbox"
                checked={enabled.includes(lang.code)}
                onChange={() => settings.toggleForeignLang(lang.code)}
                className="size-4"
              />
              <LanguageFlag code={lang.code} />
              <span>{lang.label}</span>
            </label>
          ))}
        </div>
      </section>
    </div>
  );
}
