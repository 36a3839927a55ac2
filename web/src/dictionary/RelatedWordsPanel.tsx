// Words around an entry: antonyms, the word's history and fixed expressions, each behind its own
// setting.

import { ArrowLeftRight, History, Quote } from 'lucide-react';
import { collectAntonyms, collectEtymology, collectIdioms } from '../lang';
import type { FeatureToggles } from '../settings/storage';
import type { LexiconEntry } from '../types';
import { SpeakButton } from './parts';

export interface RelatedWordsPanelProps {
  entry: LexiconEntry;
  toggles: FeatureToggles;
  onSpeak(text: string, language: string): void;
  onSelectWord(word: string, language?: string): void;
}

export function RelatedWordsPanel({ entry, toggles, onSpeak, onSelectWord }: RelatedWordsPanelProps) {
  const { showAntonyms, showIdioms, showEtymology } = toggles;
  if (!showAntonyms && !showIdioms && !showEtymology) return null;
  const antonyms = showAntonyms ? collectAntonyms(entry) : [];
  const history = showEtymology ? collectEtymology(entry) : null;
  const idioms = showIdioms ? collectIdioms(entry) : [];
  const box = 'rounded-2xl border border-border-subtle bg-surface-card p-4';

  return (
    <div className="flex flex-col gap-3">
      {(showAntonyms || history) && (
        <div className="grid gap-3 md:grid-cols-2">
          {showAntonyms && (
            <section className={box}>
              <h4 className="flex items-center gap-1 font-semibold">
                <ArrowLeftRight size={16} aria-hidden />
                Motsatt betydning (Antonymer)
              </h4>
              {antonyms.length > 0 ? (
                <div className="mt-2 flex flex-wrap gap-1">
                  {antonyms.map((a) => (
                    <button
                      key={a}
                      type="button"
                      onClick={() => onSelectWord(a)}
                      className="rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1 text-sm hover:border-brand"
                    >
                      {`≠ ${a}`}
                    </button>
                  ))}
                </div>
              ) : (
                <p className="mt-2 text-sm text-text-secondary">{`Ingen direkte motsetningsord registrert for «${entry.word}».`}</p>
              )}
            </section>
          )}
          {history && (
            <section className={box}>
              <h4 className="flex items-center gap-1 font-semibold">
                <History size={16} aria-hidden />
                Ordhistorie (Etymologi)
                <SpeakButton label="Les opp ordhistorie" onSpeak={() => onSpeak(history, 'no')} size={14} className="ml-auto" />
              </h4>
              <p className="mt-2 text-sm">{history}</p>
            </section>
          )}
        </div>
      )}
      {idioms.length > 0 && (
        <section className={box}>
          <h4 className="flex items-center gap-1 font-semibold">
            <Quote size={16} aria-hidden />
            Faste uttrykk (Idiomer)
          </h4>
          <ul className="mt-2 flex flex-col gap-2">
            {idioms.map((idiom) => (
              <li key={idiom.phrase} className="flex items-start gap-2">
                <div className="min-w-0 flex-1">
                  <p className="font-semibold">{`«${idiom.phrase}»`}</p>
                  <p className="text-sm">{idiom.meaning}</p>
                  {idiom.example && <p className="text-sm italic text-text-secondary">{`Eksempel: «${idiom.example}»`}</p>}
                </div>
                <SpeakButton
                  label={`Les opp uttrykket ${idiom.phrase}`}
                  onSpeak={() => onSpeak(`${idiom.phrase}. ${idiom.meaning}`, 'no')}
                  size={14}
                />
              </li>
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}
