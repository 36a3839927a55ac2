// The parts of an entry card below its heading: the definitions, the translation row, the writing
// tips, and the examples and synonyms under the card.

import { Eye, Globe, Volume2 } from 'lucide-react';
import { foreignSide, languageName } from '../lang';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry, LexiconEntry } from '../types';
import { firstVariant, LangText, SpeakButton } from './parts';

type Speak = (text: string, language: string) => void;

export const PILL = 'rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1 text-sm hover:border-brand';

export function EntryDefinitions({ lines, definition, focus }: { lines: readonly string[]; definition: string; focus: boolean }) {
  const readable = focus
    ? 'text-[1.25rem] font-semibold leading-[1.9] tracking-[0.06em] [word-spacing:0.18em] max-w-[60ch]'
    : 'leading-relaxed max-w-[70ch]';
  return (
    <div className={`mt-3 ${readable}`}>
      {lines.length > 1 ? (
        <ol className="flex flex-col gap-2">
          {lines.map((line, i) => (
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
        <p className={`whitespace-pre-line ${focus ? 'border-l-4 border-focus-ring pl-2' : ''}`}>{definition}</p>
      )}
    </div>
  );
}

export function EntryTranslations({ hits, onSpeak }: { hits: readonly BilingualEntry[]; onSpeak: Speak }) {
  return (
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
              className={`${PILL} inline-flex items-center gap-1`}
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
  );
}

export function WritingTips({ tips }: { tips: string }) {
  return (
    <div className="mt-3 rounded-xl border border-phonetic-border bg-phonetic-bg p-3 text-phonetic-text">
      <h4 className="flex items-center gap-1 font-semibold">
        <Eye size={16} aria-hidden />
        Skrive- og uttaletips
      </h4>
      <p className="text-sm">{tips}</p>
    </div>
  );
}

interface ExamplesProps {
  examples: readonly string[];
  /** The entry's synonyms, or null when they are not shown. */
  synonyms: LexiconEntry['synonyms'] | null;
  focus: boolean;
  onSpeak: Speak;
  onSelectWord(word: string): void;
}

export function ExamplesAndSynonyms({ examples, synonyms, focus, onSpeak, onSelectWord }: ExamplesProps) {
  if (examples.length === 0 && synonyms === null) return null;
  return (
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
      {synonyms !== null && (
        <section className="rounded-2xl border border-border-subtle bg-surface-card p-4">
          <h4 className="font-semibold">Synonymer (ord som betyr det samme)</h4>
          {synonyms.length > 0 ? (
            <div className="mt-2 flex flex-wrap gap-1">
              {synonyms.map((s, i) => (
                <button key={i} type="button" onClick={() => onSelectWord(s)} className={PILL}>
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
  );
}
