// The bilingual tab: translations between Norwegian and the pupil's enabled foreign languages,
// one card per record with both words to hear, examples, the verb table and the usage note.
// Arabic and Persian words are written right to left.

import { Globe, Settings } from 'lucide-react';
import { FOREIGN_LANGUAGES, foreignSide, languageName } from '../lang';
import type { FeatureToggles } from '../settings/storage';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry } from '../types';
import { ConjugationTable } from './ConjugationTable';
import { LangText, SpeakButton, WordClassBadge } from './parts';

export const BILINGUAL_EXAMPLE_WORDS = ['hest', 'skole', 'lese', 'skrive', 'forstå', 'gå', 'være', 'venn', 'hus'];

export interface BilingualListProps {
  hits: readonly BilingualEntry[];
  activeForeignLang: string;
  enabledForeignLangs: readonly string[];
  toggles: FeatureToggles;
  onSelectForeignLanguage(code: string): void;
  onOpenSettings(): void;
  onSpeak(text: string, language: string): void;
}

/** The sources of the translations and of the downloadable voices. */
export const BILINGUAL_CREDIT =
  'Ordforråd: FreeDict engelsk–norsk (CC BY-SA 3.0) og Lumoras egne oversettelser. ' +
  'Nedlastbare stemmer: Piper-stemmemodeller, med lisensen som er oppgitt for hver stemme.';

function Card({ hit, toggles, onSpeak }: { hit: BilingualEntry; toggles: FeatureToggles; onSpeak: BilingualListProps['onSpeak'] }) {
  const side = foreignSide(hit);
  const bothExamples = !!hit.exampleSource && !!hit.exampleTarget;
  return (
    <li className="flex flex-col gap-2 rounded-2xl border border-border-subtle bg-surface-card p-4">
      <div className="flex flex-wrap items-center gap-1 text-xs text-text-secondary">
        <LanguageFlag code={hit.sourceLang} width={16} height={11} />
        {languageName(hit.sourceLang)}
        <span aria-hidden>→</span>
        <LanguageFlag code={hit.targetLang} width={16} height={11} />
        {languageName(hit.targetLang)}
        {hit.wordClass && (
          <span className="ml-auto">
            <WordClassBadge wordClass={hit.wordClass}>{hit.wordClass}</WordClassBadge>
          </span>
        )}
      </div>
      <div className="flex flex-wrap items-center gap-2 text-lg">
        <LangText code={hit.sourceLang} className="font-bold">
          {hit.sourceWord}
        </LangText>
        {hit.sourceLang !== 'no' && hit.transliteration && <span className="text-sm text-text-secondary">{`[${hit.transliteration}]`}</span>}
        <SpeakButton label={`Les opp ${hit.sourceWord}`} onSpeak={() => onSpeak(hit.sourceWord, hit.sourceLang)} size={14} />
        <span aria-hidden className="text-text-secondary">→</span>
        <LangText code={hit.targetLang} className="font-bold text-brand">
          {hit.translation}
        </LangText>
        {hit.targetLang !== 'no' && hit.transliteration && <span className="text-sm text-text-secondary">{`[${hit.transliteration}]`}</span>}
        <SpeakButton label={`Les opp ${hit.translation}`} onSpeak={() => onSpeak(hit.translation, hit.targetLang)} size={14} />
      </div>
      {bothExamples && (
        <div className="flex flex-col gap-1 text-sm">
          <p className="flex items-center gap-2 italic">
            <LangText code={hit.targetLang}>{`«${hit.exampleTarget}»`}</LangText>
            <SpeakButton label="Les opp eksempelsetning" onSpeak={() => onSpeak(hit.exampleTarget!, hit.targetLang)} size={13} />
          </p>
          <p className="flex items-center gap-2 italic text-text-secondary">
            <LangText code={hit.sourceLang}>{`«${hit.exampleSource}»`}</LangText>
            <SpeakButton label="Les opp kildeeksempel" onSpeak={() => onSpeak(hit.exampleSource!, hit.sourceLang)} size={13} />
          </p>
        </div>
      )}
      {toggles.showForeignConjugations && hit.conjugations.length > 0 && (
        <ConjugationTable rows={hit.conjugations} langCode={side.langCode} wordClass={hit.wordClass} onSpeak={onSpeak} />
      )}
      {hit.usageNote && <p className="text-xs text-text-secondary">{hit.usageNote}</p>}
    </li>
  );
}

export function BilingualList(props: BilingualListProps) {
  const { hits, activeForeignLang, toggles, onSpeak } = props;
  const enabled = FOREIGN_LANGUAGES.filter((l) => props.enabledForeignLangs.includes(l.code));
  const active = enabled.find((l) => l.code === activeForeignLang);
  const chip = (on: boolean) =>
    `inline-flex items-center gap-1 rounded-full border px-2.5 py-1 text-sm font-semibold ${
      on ? 'border-brand bg-brand text-white' : 'border-border-subtle bg-surface-canvas text-text-primary'
    }`;

  let body;
  if (enabled.length === 0) {
    body = (
      <div className="flex flex-col items-start gap-2 rounded-xl border border-border-subtle bg-surface-canvas p-4">
        <p>Du har ikke krysset av noen fremmedspråk i Innstillinger ennå.</p>
        <button type="button" onClick={props.onOpenSettings} className="rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white">
          Åpne Innstillinger
        </button>
      </div>
    );
  } else if (hits.length === 0) {
    body = (
      <p className="rounded-xl border border-border-subtle bg-surface-canvas p-4">
        {`Ingen direkte treff i dine valgte språk (${enabled.map((l) => l.label).join(', ')}). Prøv f.eks. `}
        {BILINGUAL_EXAMPLE_WORDS.map((w, i) => (
          <span key={w}>
            {i > 0 && ', '}
            <strong>{w}</strong>
          </span>
        ))}
        {' eller søk direkte på målspråket.'}
      </p>
    );
  } else {
    body = (
      <ul className="grid gap-3 md:grid-cols-2">
        {hits.map((hit, i) => (
          <Card key={`${hit.sourceWord}:${hit.targetLang}:${i}`} hit={hit} toggles={toggles} onSpeak={onSpeak} />
        ))}
      </ul>
    );
  }

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        {active ? (
          <h3 className="flex items-center gap-2 text-lg font-bold">
            <LanguageFlag code="no" />
            <span aria-hidden>↔</span>
            <LanguageFlag code={active.code} />
            {`Oversettelse: Norsk ↔ ${active.label} (${active.nativeLabel})`}
          </h3>
        ) : (
          <h3 className="flex items-center gap-2 text-lg font-bold">
            <Globe size={20} aria-hidden />
            {`Oversettelse til dine valgte språk (${enabled.length} valgt i Innstillinger)`}
          </h3>
        )}
        <button
          type="button"
          onClick={props.onOpenSettings}
          className="ml-auto inline-flex items-center gap-1 rounded-lg border border-border-subtle px-2.5 py-1 text-sm font-semibold"
        >
          <Settings size={15} aria-hidden />
          {`Velg språk i Innstillinger (${enabled.length})`}
        </button>
      </div>
      {enabled.length > 0 && (
        <div role="group" aria-label="Velg språk for oversettelse" className="flex flex-wrap gap-1">
          <button type="button" aria-pressed={!active} onClick={() => props.onSelectForeignLanguage('no')} className={chip(!active)}>
            {`Alle mine valgte språk (${enabled.length})`}
          </button>
          {enabled.map((l) => (
            <button
              key={l.code}
              type="button"
              aria-pressed={active?.code === l.code}
              onClick={() => props.onSelectForeignLanguage(l.code)}
              className={chip(active?.code === l.code)}
            >
              <LanguageFlag code={l.code} width={16} height={11} />
              {l.label}
            </button>
          ))}
        </div>
      )}
      {body}
      <p className="text-xs text-text-secondary">{BILINGUAL_CREDIT}</p>
    </div>
  );
}
