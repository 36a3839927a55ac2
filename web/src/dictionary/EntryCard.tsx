// One dictionary entry in the full dictionary: the translation box of the active foreign language,
// the card (headword, syllables, badge, inflections, cross references, numbered definitions,
// translations, writing tips), examples and synonyms, then related words and the source line.
// Focus mode shows less, larger and with more air.

import type { ReactNode } from 'react';
import { BookOpen, Eye, Globe, Volume2 } from 'lucide-react';
import { displayInflections, foreignLanguage, foreignSide, languageName, splitSyllablesCompound, writingTips } from '../lang';
import type { FeatureToggles } from '../settings/storage';
import { isSingleForeign } from '../search/useDictionarySearch';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry, LexiconEntry } from '../types';
import { definitionLines, dictionaryName, firstVariant, FormButtons, LangText, SpeakButton, WordClassBadge } from './parts';
import { RelatedWordsPanel } from './RelatedWordsPanel';

export const FOCUS_MAX_LINES = 2;
export const FOCUS_MAX_EXAMPLES = 2;

export interface EntryCardProps {
  entry: LexiconEntry | null;
  firstHit: BilingualEntry | null;
  hits: readonly BilingualEntry[];
  activeForeignLang: string;
  toggles: FeatureToggles;
  onSpeak(text: string, language: string): void;
  onSelectWord(word: string, language?: string): void;
}

/** The Norwegian label of a foreign language, or its upper-case code. */
export const foreignLabel = (code: string) => foreignLanguage(code)?.label ?? code.toUpperCase();

/** "{variant} • {wordClass}" and " ({gender}.)" when a gender is set. */
export function entryBadgeText(entry: Pick<LexiconEntry, 'language' | 'wordClass' | 'gender'>): string {
  const variant = entry.language === 'nob' ? 'Bokmål' : 'Nynorsk';
  return `${variant} • ${entry.wordClass}${entry.gender ? ` (${entry.gender}.)` : ''}`;
}

/** The source line: the dictionary standard of the entry's language and the lexicon's sources. */
export function sourceCredit(language: string): string {
  return (
    `Rettskriving etter ${dictionaryName(language)}. Kilder: Apertium Nynorsk–Bokmål (GPL-2+), ordlistene og ` +
    'synonymordboka fra spell-norwegian (GPL-2+ / GPL-2), FreeDict engelsk–norsk (CC BY-SA 3.0), ' +
    'FrequencyWords norsk 50k (CC BY-SA 4.0) og Lumoras egne artikler.'
  );
}

function TranslationBox({ hit, onSpeak }: { hit: BilingualEntry; onSpeak: EntryCardProps['onSpeak'] }) {
  const side = foreignSide(hit);
  const label = foreignLabel(side.langCode);
  const example = hit.sourceLang !== 'no' ? hit.exampleSource : hit.exampleTarget;
  return (
    <section aria-label={`Oversettelse til ${label}`} className="rounded-2xl border border-border-subtle bg-surface-elevated p-4">
      <div className="flex flex-wrap items-center gap-3">
        <LanguageFlag code={side.langCode} width={30} height={20} />
        <h3 className="text-2xl font-bold">
          <LangText code={side.langCode}>{side.foreignWord}</LangText>
        </h3>
        {hit.transliteration && <span className="text-text-secondary">{`[${hit.transliteration}]`}</span>}
        <WordClassBadge wordClass={hit.wordClass}>
          {`${label} ↔ Norsk «${side.norwegianWord}» • ${hit.wordClass || 'oppslagsord'}`}
        </WordClassBadge>
        <button
          type="button"
          onClick={() => onSpeak(side.foreignWord, side.langCode)}
          className="ml-auto inline-flex items-center gap-1 rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white"
        >
          <Volume2 size={16} aria-hidden />
          {`Les opp på ${label}`}
        </button>
      </div>
      {hit.usageNote && <p className="mt-2 text-sm text-text-secondary">{hit.usageNote}</p>}
      {example && (
        <p className="mt-2 flex items-center gap-2 italic">
          <LangText code={side.langCode}>{`«${example}»`}</LangText>
          <SpeakButton label={`Les opp eksempel på ${label}`} onSpeak={() => onSpeak(example, side.langCode)} />
        </p>
      )}
    </section>
  );
}

export function EntryCard({ entry, firstHit, hits, activeForeignLang, toggles, onSpeak, onSelectWord }: EntryCardProps) {
  const focus = toggles.focusMode === true;
  const box = isSingleForeign(activeForeignLang) && firstHit ? firstHit : null;

  let card: ReactNode = null;
  let below: ReactNode = null;
  if (entry) {
    const lines = definitionLines(entry.definition);
    const shownLines = focus ? lines.slice(0, FOCUS_MAX_LINES) : lines;
    const division = splitSyllablesCompound(entry.word);
    const forms = displayInflections(entry);
    const tips = toggles.showDyslexiaNotes || focus ? writingTips(entry) : null;
    const crossRefs = entry.crossRefs ?? [];
    const examples = focus ? entry.examples.slice(0, FOCUS_MAX_EXAMPLES) : entry.examples;
    const readable = focus
      ? 'text-[1.25rem] font-semibold leading-[1.9] tracking-[0.06em] [word-spacing:0.18em] max-w-[60ch]'
      : 'leading-relaxed max-w-[70ch]';
    const pill = 'rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1 text-sm hover:border-brand';

    card = (
      <article
        aria-label={`Ordkort for ${entry.word}`}
        className={`rounded-2xl border bg-surface-card p-4 ${focus ? 'border-2 border-focus-ring' : 'border-border-subtle'}`}
      >
        <header className="flex flex-wrap items-center gap-2">
          <BookOpen size={focus ? 28 : 22} aria-hidden className="text-brand" />
          <h3 lang={entry.language === 'nno' ? 'nn' : 'nb'} className={`font-bold ${focus ? 'text-4xl' : 'text-3xl'}`}>
            {entry.word}
          </h3>
          {(toggles.showSyllables || focus) && division.includes('·') && (
            <span title="Orddeling i stavelser" className="rounded-md border border-border-subtle bg-surface-elevated px-2 py-0.5 text-sm">
              {division.split('·').join(' · ')}
            </span>
          )}
          <WordClassBadge wordClass={entry.wordClass}>{entryBadgeText(entry)}</WordClassBadge>
          <button
            type="button"
            onClick={() => onSpeak(`${entry.word}. ${shownLines.join('. ')}`, 'no')}
            className="ml-auto inline-flex items-center gap-1 rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white"
          >
            <Volume2 size={16} aria-hidden />
            Les opp forklaring
          </button>
        </header>

        {forms.length > 0 && (
          <div className="mt-3 flex flex-wrap items-center gap-1">
            <span className="font-semibold">Bøyning:</span>
            <FormButtons forms={forms} title={(f) => `Klikk for å høre «${f}»`} onSpeak={(f) => onSpeak(f, 'no')} buttonClass={pill} />
          </div>
        )}

        {!focus && crossRefs.length > 0 && (
          <div className="mt-2 flex flex-wrap items-center gap-1 text-sm">
            <span className="font-semibold">{entry.language === 'nob' ? 'Nynorsk / Sidemål:' : 'Bokmål / Sidemål:'}</span>
            {crossRefs.map((ref, i) => (
              <button
                key={i}
                type="button"
                lang={ref.language === 'nno' ? 'nn' : 'nb'}
                title={ref.note ? `${ref.note} – Klikk for å slå opp «${ref.word}»` : `Slå opp «${ref.word}»`}
                onClick={() => onSelectWord(ref.word, ref.language)}
                className={pill}
              >
                {`→ ${ref.word}`}
                {ref.note && <span className="text-text-secondary">{` (${ref.note})`}</span>}
              </button>
            ))}
          </div>
        )}

        <div className={`mt-3 ${readable}`}>
          {shownLines.length > 1 ? (
            <ol className="flex flex-col gap-2">
              {shownLines.map((line, i) => (
                <li key={i} className={`flex gap-2 ${focus ? 'border-l-4 border-focus-ring pl-2' : ''}`}>
                  <span
                    aria-hidden
                    className={`inline-flex shrink-0 items-center justify-center rounded-full bg-brand font-bold text-white ${
                      focus ? 'mt-1 h-8 w-8 text-base' : 'h-6 w-6 text-xs'
                    }`}
                  >
                    {i + 1}
                  </span>
                  <span>{line}</span>
                </li>
              ))}
            </ol>
          ) : (
            <p className={`whitespace-pre-line ${focus ? 'border-l-4 border-focus-ring pl-2' : ''}`}>{entry.definition}</p>
          )}
        </div>

        {!box && hits.length > 0 && (
          <div className="mt-3">
            <h4 className="flex items-center gap-1 text-sm font-semibold">
              <Globe size={15} aria-hidden />
              Oversettelse (dine valgte språk)
            </h4>
            <div className="mt-1 flex flex-wrap gap-1">
              {hits.map((hit, i) => {
                const side = foreignSide(hit);
                const label = languageName(side.langCode);
                return (
                  <button
                    key={i}
                    type="button"
                    title={`Klikk for å høre «${side.foreignWord}» på ${label}`}
                    onClick={() => onSpeak(firstVariant(side.foreignWord), side.langCode)}
                    className={`${pill} inline-flex items-center gap-1`}
                  >
                    <LanguageFlag code={side.langCode} width={16} height={11} />
                    <span className="text-text-secondary">{`${label}:`}</span>
                    <LangText code={side.langCode} className="font-semibold">
                      {side.foreignWord}
                    </LangText>
                    <Volume2 size={13} aria-hidden />
                  </button>
                );
              })}
            </div>
          </div>
        )}

        {tips && (
          <div className="mt-3 rounded-xl border border-phonetic-border bg-phonetic-bg p-3 text-phonetic-text">
            <h4 className="flex items-center gap-1 font-semibold">
              <Eye size={16} aria-hidden />
              Skrive- og uttaletips
            </h4>
            <p className="text-sm">{tips}</p>
          </div>
        )}
      </article>
    );

    const showSynonyms = !focus && toggles.showSynonyms === true;
    below = (
      <>
        {(examples.length > 0 || showSynonyms) && (
          <div className={`grid gap-3 ${focus ? '' : 'md:grid-cols-2'}`}>
            {examples.length > 0 && (
              <section className="rounded-2xl border border-border-subtle bg-surface-card p-4">
                <h4 className="font-semibold">Eksempelsetninger i bruk</h4>
                <ul className={`mt-2 flex flex-col gap-2 ${focus ? 'text-lg' : ''}`}>
                  {examples.map((ex, i) => (
                    <li key={i} className="flex items-start gap-2">
                      <span className="italic">{`«${ex}»`}</span>
                      <SpeakButton label={`Les opp eksempel: ${ex}`} onSpeak={() => onSpeak(ex, 'no')} size={14} />
                    </li>
                  ))}
                </ul>
              </section>
            )}
            {showSynonyms && (
              <section className="rounded-2xl border border-border-subtle bg-surface-card p-4">
                <h4 className="font-semibold">Synonymer (ord som betyr det samme)</h4>
                {entry.synonyms.length > 0 ? (
                  <div className="mt-2 flex flex-wrap gap-1">
                    {entry.synonyms.map((s, i) => (
                      <button key={i} type="button" onClick={() => onSelectWord(s)} className={pill}>
                        {s}
                      </button>
                    ))}
                  </div>
                ) : (
                  <p className="mt-2 text-sm text-text-secondary">Ingen direkte synonymer registrert for dette oppslagsordet.</p>
                )}
              </section>
            )}
          </div>
        )}
        {!focus && (
          <>
            <RelatedWordsPanel entry={entry} toggles={toggles} onSpeak={onSpeak} onSelectWord={onSelectWord} />
            <p className="text-xs text-text-secondary">{sourceCredit(entry.language)}</p>
          </>
        )}
      </>
    );
  }

  return (
    <div className="flex flex-col gap-3">
      {focus && (
        <p className="flex items-center gap-2 rounded-xl border border-phonetic-border bg-phonetic-bg px-3 py-2 text-sm font-semibold text-phonetic-text">
          <Eye size={16} aria-hidden />
          Fokusmodus er PÅ: Forenklet visning med leselinjal, stavelser og ekstra luft (skjuler ordhistorie og ekstra bokser)
        </p>
      )}
      {box && <TranslationBox hit={box} onSpeak={onSpeak} />}
      {card}
      {below}
    </div>
  );
}
