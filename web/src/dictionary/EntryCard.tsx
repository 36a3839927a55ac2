// One dictionary entry in the full dictionary: the translation box of the active foreign language,
// the card (headword, syllables, badge, inflections, cross references, numbered definitions,
// translations, writing tips), examples and synonyms, then related words and the source line.
// Focus mode shows less, larger and with more air.

import type { ReactNode } from 'react';
import { BookOpen, Eye, Volume2 } from 'lucide-react';
import { displayInflections, splitSyllablesCompound, writingTips } from '../lang';
import type { FeatureToggles } from '../settings/storage';
import { isSingleForeign } from '../search/useDictionarySearch';
import type { BilingualEntry, LexiconEntry } from '../types';
import { entryBadgeText, sourceCredit } from './entryTexts';
import { EntryDefinitions, EntryTranslations, ExamplesAndSynonyms, PILL, WritingTips } from './EntrySections';
import { definitionLines, FormButtons, WordClassBadge } from './parts';
import { RelatedWordsPanel } from './RelatedWordsPanel';
import { TranslationBox } from './TranslationBox';
import { useHeadwordTranslations } from './useHeadwordTranslations';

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

export function EntryCard({ entry, firstHit, hits, activeForeignLang, toggles, onSpeak, onSelectWord }: EntryCardProps) {
  const focus = toggles.focusMode === true;
  const box = isSingleForeign(activeForeignLang) && firstHit ? firstHit : null;
  const ownHits = useHeadwordTranslations(entry?.word ?? null, hits, activeForeignLang);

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
            <FormButtons forms={forms} title={(f) => `Klikk for å høre «${f}»`} onSpeak={(f) => onSpeak(f, 'no')} buttonClass={PILL} />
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
                className={PILL}
              >
                {`→ ${ref.word}`}
                {ref.note && <span className="text-text-secondary">{` (${ref.note})`}</span>}
              </button>
            ))}
          </div>
        )}

        <EntryDefinitions lines={shownLines} definition={entry.definition} focus={focus} />

        {!box && ownHits.length > 0 && <EntryTranslations hits={ownHits} onSpeak={onSpeak} />}

        {tips && <WritingTips tips={tips} />}
      </article>
    );

    const showSynonyms = !focus && toggles.showSynonyms === true;
    below = (
      <>
        <ExamplesAndSynonyms
          examples={examples}
          synonyms={showSynonyms ? entry.synonyms : null}
          focus={focus}
          onSpeak={onSpeak}
          onSelectWord={onSelectWord}
        />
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
