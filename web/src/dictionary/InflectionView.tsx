// The inflection tab: with one foreign language active, the table of the first translation; then
// the Norwegian entry's short inflection row and the full table of all its inflections.

import { Layers, Volume2 } from 'lucide-react';
import { buildForeignInflection, displayInflections, foreignLanguage, inflectionTagLabel } from '../lang';
import { isSingleForeign } from '../search/useDictionarySearch';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry, LexiconEntry } from '../types';
import { dictionaryName, firstVariant, FormButtons, langAttr, WordClassBadge } from './parts';

export interface InflectionViewProps {
  entry: LexiconEntry | null;
  firstHit: BilingualEntry | null;
  activeForeignLang: string;
  onSpeak(text: string, language: string): void;
}

function ListenButton({ label, onSpeak }: { label: string; onSpeak(): void }) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onSpeak}
      className="inline-flex items-center gap-1 rounded-md border border-border-subtle px-2 py-0.5 text-xs font-semibold hover:bg-surface-elevated"
    >
      <Volume2 size={13} aria-hidden />
      Lytt
    </button>
  );
}

const th = 'border-b border-border-subtle px-3 py-2 text-left text-xs font-semibold uppercase tracking-wide text-text-secondary';
const td = 'border-b border-border-subtle px-3 py-2 align-middle';

export function InflectionView({ entry, firstHit, activeForeignLang, onSpeak }: InflectionViewProps) {
  const foreign = isSingleForeign(activeForeignLang) && firstHit ? buildForeignInflection(firstHit) : null;
  const forms = entry ? displayInflections(entry) : [];

  return (
    <div className="flex flex-col gap-4">
      {foreign &&
        (() => {
          const label = foreignLanguage(foreign.langCode)?.label ?? foreign.langCode.toUpperCase();
          return (
            <section className="rounded-2xl border border-border-subtle bg-surface-card p-4">
              <h3 className="flex items-center gap-2 text-lg font-bold">
                <LanguageFlag code={foreign.langCode} />
                {`Bøyning på ${label} for «${foreign.headword}» (${foreign.wordClass})`}
              </h3>
              <table className="mt-2 w-full border-collapse text-sm">
                <thead>
                  <tr>
                    <th className={th}>Grammatisk form</th>
                    <th className={th}>{`Bøyd ordform (${label})`}</th>
                    <th className={th}>{`Uttale (${foreign.langCode.toUpperCase()})`}</th>
                  </tr>
                </thead>
                <tbody>
                  {foreign.rows.map((row, i) => (
                    <tr key={i}>
                      <td className={td}>{row.label}</td>
                      <td className={td}>
                        <span lang={langAttr(foreign.langCode)} className="font-semibold">
                          {row.form}
                        </span>
                        {row.transliteration && <span className="ml-1 text-text-secondary">{`[${row.transliteration}]`}</span>}
                      </td>
                      <td className={td}>
                        <ListenButton label={`Les opp ${row.form}`} onSpeak={() => onSpeak(firstVariant(row.form), foreign.langCode)} />
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </section>
          );
        })()}

      {entry && (
        <section className="flex flex-col gap-3 rounded-2xl border border-border-subtle bg-surface-card p-4">
          {forms.length > 0 && (
            <div className="flex flex-col gap-2">
              <div className="flex flex-wrap items-center gap-2">
                <Layers size={18} aria-hidden className="text-brand" />
                <span className="font-semibold">Slik bøyes ordet:</span>
                <WordClassBadge wordClass={entry.wordClass}>
                  {`${entry.wordClass}${entry.gender ? ` (${entry.gender}.)` : ''}`}
                </WordClassBadge>
              </div>
              <div className="flex flex-wrap items-center gap-1 text-lg">
                <FormButtons
                  forms={forms}
                  title={(f) => `Klikk for å høre «${f}»`}
                  onSpeak={(f) => onSpeak(f, 'no')}
                  buttonClass="rounded-lg border border-border-subtle bg-surface-canvas px-2.5 py-1 font-semibold hover:border-brand"
                />
              </div>
              <button
                type="button"
                onClick={() => onSpeak(forms.join(', '), 'no')}
                className="inline-flex w-fit items-center gap-1 rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white"
              >
                <Volume2 size={15} aria-hidden />
                Hør hele bøyningsrekken
              </button>
            </div>
          )}
          <table className="w-full border-collapse text-sm">
            <caption className="pb-2 text-left font-semibold">{`Fullstendig bøyningstabell for «${entry.word}»`}</caption>
            <thead>
              <tr>
                <th className={th}>Grammatisk form</th>
                <th className={th}>Bøyd ordform</th>
                <th className={th}>Uttale (NO)</th>
              </tr>
            </thead>
            <tbody>
              {entry.inflections.map((item, i) => (
                <tr key={i}>
                  <td className={td}>{inflectionTagLabel(item.tag)}</td>
                  <td className={`${td} font-semibold`} lang={entry.language === 'nno' ? 'nn' : 'nb'}>
                    {item.form}
                  </td>
                  <td className={td}>
                    <ListenButton label={`Les opp bøyningsformen ${item.form}`} onSpeak={() => onSpeak(firstVariant(item.form), 'no')} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="text-xs text-text-secondary">
            {`Bøyningsmønstre etter ${dictionaryName(entry.language)}; formene er hentet fra Apertium Nynorsk–Bokmål (GPL-2+).`}
          </p>
        </section>
      )}
    </div>
  );
}
