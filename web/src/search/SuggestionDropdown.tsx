// The suggestion list under the search box: an optional scope header, one 35 px row per
// suggestion with insert, inspect and speak, and in the compact layout a small card below the
// list. Its buttons act on the mouse-down, so the search box keeps the focus.

import { useEffect, useRef, useState } from 'react';
import { BookOpen, Volume2 } from 'lucide-react';
import { definitionLines } from '../dictionary/parts';
import { splitSyllablesCompound, wordClassBadgeStyle } from '../lang';
import { ActionButton } from '../toolbar/press';
import type { PredictionItem } from '../types';
import { MiniEntryCard } from './MiniEntryCard';
import type { SearchScope } from './useDictionarySearch';

export const SOUND_MATCHES = ['Eksakt lyd', 'Lydlikhet'];

/** Match reasons that need no badge: the word is what was typed, or begins so. */
export const PLAIN_MATCHES = ['Eksakt', 'Prefiks'];

export function definitionLine(definition: string): string {
  return definitionLines(definition).join(' • ');
}

/** "BM" for Bokmål, else "NN", then " • " and the first word of the word class when there is one. */
export function variantBadge(language: string, wordClass: string): string {
  const cls = wordClass.split(/\s+/)[0];
  return `${language === 'nob' ? 'BM' : 'NN'}${cls ? ` • ${cls}` : ''}`;
}

interface SuggestionDropdownProps {
  suggestions: PredictionItem[];
  compactMode: boolean;
  activeIndex?: number;
  showSyllables?: boolean;
  focusMode?: boolean;
  searchScope?: SearchScope;
  onChangeSearchScope?(scope: SearchScope): void;
  onSelect(word: string, language: string): void;
  onExpandWithWord(word: string, language: string): void;
  onInsertWord(word: string): void;
  onSpeak(word: string): void;
  onInspectCardOpen(open: boolean): void;
}

export function SuggestionDropdown({
  suggestions,
  compactMode,
  activeIndex = 0,
  showSyllables = true,
  focusMode = false,
  searchScope = 'headword',
  onChangeSearchScope,
  onSelect,
  onExpandWithWord,
  onInsertWord,
  onSpeak,
  onInspectCardOpen,
}: SuggestionDropdownProps) {
  const [card, setCard] = useState<{ word: string; language: string; definition: string } | null>(null);
  const cardRef = useRef(card);
  const reportRef = useRef(onInspectCardOpen);
  reportRef.current = onInspectCardOpen;
  const firstWord = suggestions[0]?.word ?? null;

  const openCard = (next: typeof card) => {
    cardRef.current = next;
    setCard(next);
    reportRef.current(next !== null);
  };

  // A new first suggestion means a new search: its card no longer belongs to the list.
  useEffect(() => {
    if (cardRef.current === null) return;
    cardRef.current = null;
    setCard(null);
    reportRef.current(false);
  }, [firstWord]);

  if (suggestions.length === 0) return null;

  const inspect = (item: PredictionItem) => {
    if (!compactMode) {
      onSelect(item.word, item.language);
      return;
    }
    const same = card !== null && card.word === item.word && card.language === item.language;
    openCard(same ? null : { word: item.word, language: item.language, definition: item.definition });
  };

  const scopeButton = (scope: SearchScope, label: string) => (
    <ActionButton
      stopPropagation
      aria-pressed={searchScope === scope}
      onAction={() => onChangeSearchScope?.(scope)}
      className={`rounded-md border px-2 py-0.5 text-xs font-semibold ${
        searchScope === scope ? 'border-brand bg-brand text-white' : 'border-border-subtle text-text-primary'
      }`}
    >
      {label}
    </ActionButton>
  );

  return (
    <div className="mt-1 rounded-xl border border-border-subtle bg-surface-card p-1 shadow-xl">
      {!focusMode && onChangeSearchScope && (
        <div className="flex items-center gap-1 px-1 pb-1 text-xs text-text-secondary">
          <span>{`Søkeområde (${suggestions.length} treff):`}</span>
          {scopeButton('headword', 'Oppslagsord')}
          {scopeButton('all_text', 'All tekst')}
        </div>
      )}
      <ul role="listbox" aria-label="Ordforslag" className="flex flex-col gap-0.5">
        {suggestions.map((item, index) => {
          const active = index === activeIndex;
          const sound = SOUND_MATCHES.includes(item.matchReason);
          const inspected = card !== null && card.word === item.word && card.language === item.language;
          const badge = variantBadge(item.language, item.wordClass ?? '');
          const showReason = item.matchReason !== '' && !PLAIN_MATCHES.includes(item.matchReason);
          const definition = definitionLine(item.definition);
          const division = showSyllables ? splitSyllablesCompound(item.word) : item.word;
          return (
            <li
              key={`${item.word}:${item.language}:${index}`}
              role="option"
              aria-selected={active}
              className={`flex h-[35px] items-center gap-1 rounded-lg border px-1 ${
                active ? 'border-l-4 border-l-focus-ring bg-surface-elevated' : 'bg-surface-canvas'
              } ${sound || active ? 'border-brand' : 'border-border-subtle'}`}
            >
              <ActionButton
                stopPropagation
                lang={item.language === 'nno' ? 'nn' : 'nb'}
                title={`Slå opp «${item.word}» (${division}) – ${item.definition}`}
                onAction={() => inspect(item)}
                className="flex min-w-0 flex-1 items-center gap-2 overflow-hidden text-left text-sm"
              >
                {/* The spaces keep the parts apart in the button's spoken name; flex drops them on screen. */}
                <strong className="shrink-0 text-text-primary">{item.word}</strong>{' '}
                {showSyllables && division.includes('·') && (
                  <span className="shrink-0 text-xs text-text-secondary">{division}</span>
                )}{' '}
                <span
                  style={wordClassBadgeStyle(item.wordClass)}
                  className="shrink-0 rounded border px-1 text-[11px]"
                >
                  {badge}
                </span>{' '}
                {showReason && (
                  <span
                    className={`shrink-0 rounded border px-1 text-[11px] ${
                      sound
                        ? 'border-phonetic-border bg-phonetic-bg text-phonetic-text'
                        : 'border-border-subtle text-text-secondary'
                    }`}
                  >
                    {sound ? 'Lydtreff' : item.matchReason}
                  </span>
                )}{' '}
                <span className="min-w-0 truncate text-xs text-text-secondary">{definition}</span>
              </ActionButton>
              <ActionButton
                stopPropagation
                aria-label={`Sett inn ${item.word} i aktivt program`}
                title={`Sett inn «${item.word}» der du skriver (Word, nettleser m.m.)`}
                onAction={() => onInsertWord(item.word)}
                className="shrink-0 rounded-md border border-border-subtle px-1.5 py-0.5 text-xs font-semibold text-text-primary"
              >
                Sett inn
              </ActionButton>
              <ActionButton
                stopPropagation
                aria-label={`Slå opp ${item.word} i mini-ordkort`}
                title={`Vis forklaring, bøyning og oversettelse for «${item.word}»`}
                aria-pressed={inspected}
                onAction={() => inspect(item)}
                className={`inline-flex h-7 w-7 shrink-0 items-center justify-center rounded-md border ${
                  inspected ? 'border-brand bg-brand text-white' : 'border-border-subtle text-text-primary'
                }`}
              >
                <BookOpen size={15} aria-hidden />
              </ActionButton>
              <ActionButton
                stopPropagation
                aria-label={`Les opp ${item.word}`}
                title={`Les opp «${item.word}» høyt`}
                onAction={() => onSpeak(item.word)}
                className="inline-flex h-7 w-7 shrink-0 items-center justify-center rounded-md border border-border-subtle text-text-primary"
              >
                <Volume2 size={15} aria-hidden />
              </ActionButton>
            </li>
          );
        })}
      </ul>
      {card && (
        <MiniEntryCard
          word={card.word}
          language={card.language}
          fallbackDefinition={card.definition}
          onInsertWord={onInsertWord}
          onOpenInFullDictionary={(word, language) => {
            openCard(null);
            onExpandWithWord(word, language);
          }}
          onClose={() => openCard(null)}
        />
      )}
    </div>
  );
}
