// Every hit of the search after the entry card: the Norwegian suggestions and the bilingual hits,
// each row opening to its whole definition or example. Rows remember whether they are open.

import { useState } from 'react';
import { BookOpen, Minus, Plus } from 'lucide-react';
import { foreignSide, languageName } from '../lang';
import { PLAIN_MATCHES } from '../search/SuggestionDropdown';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry, PredictionItem } from '../types';
import { definitionLines, LangText, SpeakButton, WordClassBadge } from './parts';

export const MAX_BILINGUAL_ROWS = 8;

export interface AllHitsAccordionProps {
  query: string;
  suggestions: readonly PredictionItem[];
  bilingualHits: readonly BilingualEntry[];
  selectedWord: string | null;
  focusMode: boolean;
  onSelectWord(word: string, language: string): void;
  onSpeak(text: string, language: string): void;
}

/** Hidden in focus mode, for a blank query, and with at most one suggestion and no bilingual hit. */
export function showsAllHits(query: string, suggestions: number, bilingual: number, focusMode: boolean): boolean {
  return !focusMode && query.trim() !== '' && (suggestions > 1 || bilingual > 0);
}

export function AllHitsAccordion(props: AllHitsAccordionProps) {
  const { query, suggestions, bilingualHits, selectedWord, onSelectWord, onSpeak } = props;
  const [toggled, setToggled] = useState<Record<string, boolean>>({});
  if (!showsAllHits(query, suggestions.length, bilingualHits.length, props.focusMode)) return null;

  const isOpen = (key: string, byDefault: boolean) => toggled[key] ?? byDefault;
  const toggle = (key: string, byDefault: boolean) => setToggled((t) => ({ ...t, [key]: !(t[key] ?? byDefault) }));
  const expander = 'inline-flex h-7 w-7 shrink-0 items-center justify-center rounded-md border border-border-subtle';
  const selected = selectedWord?.toLowerCase() ?? null;
  const bilingual = bilingualHits.slice(0, MAX_BILINGUAL_ROWS);

  return (
    <section aria-label="Alle treff" className="rounded-2xl border border-border-subtle bg-surface-card p-4">
      <h4 className="flex items-center gap-2 font-semibold">
        <BookOpen size={16} aria-hidden />
        {`Alle treff på «${query.trim()}» (${suggestions.length + bilingualHits.length} treff på tvers av aktive ordbøker)`}
      </h4>
      <p className="text-xs text-text-secondary">Klikk [+] for å brette ut artikkel eller klikk på oppslagsordet for full visning</p>

      {suggestions.length > 0 && (
        <div className="mt-3">
          <h5 className="flex items-center gap-1 text-sm font-semibold">
            <LanguageFlag code="no" width={16} height={11} />
            {`Norsk ordbok (Bokmål / Nynorsk) – ${suggestions.length} treff`}
          </h5>
          <ul className="mt-1 flex flex-col gap-1">
            {suggestions.map((item, i) => {
              const key = `no:${item.word}:${item.language}:${i}`;
              const open = isOpen(key, i === 0);
              const lines = definitionLines(item.definition);
              const first = lines[0] ?? item.definition;
              const current = selected !== null && item.word.toLowerCase() === selected;
              return (
                <li
                  key={key}
                  className={`rounded-lg border p-2 ${current ? 'border-brand bg-surface-elevated' : 'border-border-subtle bg-surface-canvas'}`}
                >
                  <div className="flex flex-wrap items-center gap-2">
                    <button
                      type="button"
                      aria-label={`${open ? 'Skjul' : 'Vis'} detaljer for ${item.word}`}
                      aria-expanded={open}
                      onClick={() => toggle(key, i === 0)}
                      className={expander}
                    >
                      {open ? <Minus size={14} aria-hidden /> : <Plus size={14} aria-hidden />}
                    </button>
                    <button
                      type="button"
                      lang={item.language === 'nno' ? 'nn' : 'nb'}
                      onClick={() => onSelectWord(item.word, item.language)}
                      className="font-bold hover:underline"
                    >
                      {item.word}
                    </button>
                    <WordClassBadge wordClass={item.wordClass}>{`${item.language === 'nno' ? 'NN' : 'BM'} • ${item.wordClass}`}</WordClassBadge>
                    {item.matchReason && !PLAIN_MATCHES.includes(item.matchReason) && (
                      <span className="rounded-md border border-phonetic-border bg-phonetic-bg px-1.5 py-0.5 text-xs text-phonetic-text">
                        {item.matchReason}
                      </span>
                    )}
                    {!open && <span className="min-w-0 flex-1 truncate text-sm text-text-secondary">{first}</span>}
                    <span className="ml-auto flex items-center gap-1">
                      <button
                        type="button"
                        onClick={() => onSelectWord(item.word, item.language)}
                        className="rounded-md border border-border-subtle px-2 py-0.5 text-xs font-semibold"
                      >
                        Vis kort
                      </button>
                      <SpeakButton label={`Les opp ${item.word}`} onSpeak={() => onSpeak(`${item.word}. ${first}`, 'no')} size={14} />
                    </span>
                  </div>
                  {open && (
                    <div className="mt-1 pl-9 text-sm">
                      {lines.length > 1 ? (
                        <ol>
                          {lines.map((line, n) => (
                            <li key={n}>{`${n + 1}. ${line}`}</li>
                          ))}
                        </ol>
                      ) : (
                        <p>{first}</p>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}

      {bilingualHits.length > 0 && (
        <div className="mt-3">
          <h5 className="text-sm font-semibold">{`Tospråklige ordbøker – ${bilingualHits.length} treff`}</h5>
          <ul className="mt-1 flex flex-col gap-1">
            {bilingual.map((hit, i) => {
              const key = `bi:${hit.sourceWord}:${hit.sourceLang}:${i}`;
              const open = isOpen(key, false);
              const side = foreignSide(hit);
              return (
                <li key={key} className="rounded-lg border border-border-subtle bg-surface-canvas p-2">
                  <div className="flex flex-wrap items-center gap-2">
                    <button
                      type="button"
                      aria-label={`${open ? 'Skjul' : 'Vis'} eksempel for ${hit.sourceWord}`}
                      aria-expanded={open}
                      onClick={() => toggle(key, false)}
                      className={expander}
                    >
                      {open ? <Minus size={14} aria-hidden /> : <Plus size={14} aria-hidden />}
                    </button>
                    <LanguageFlag code={side.langCode} width={16} height={11} />
                    <LangText code={hit.sourceLang} className="font-semibold">
                      {hit.sourceWord}
                    </LangText>
                    <span aria-hidden>→</span>
                    <LangText code={side.langCode} className="text-brand">
                      {hit.translation}
                    </LangText>
                    {hit.wordClass && <WordClassBadge wordClass={hit.wordClass}>{hit.wordClass}</WordClassBadge>}
                    <SpeakButton
                      label={`Les opp på ${languageName(side.langCode)}`}
                      onSpeak={() => onSpeak(side.foreignWord, side.langCode)}
                      size={14}
                      className="ml-auto"
                    />
                  </div>
                  {open && (
                    <div className="mt-1 pl-9 text-sm">
                      {hit.exampleSource && <p>{`Eksempel: «${hit.exampleSource}»`}</p>}
                      {hit.exampleTarget && <p>{`Oversettelse: «${hit.exampleTarget}»`}</p>}
                      {hit.usageNote && <p className="text-text-secondary">{hit.usageNote}</p>}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </section>
  );
}
