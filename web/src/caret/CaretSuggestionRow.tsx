// One suggestion row of the caret popup: exactly 35 pixels high. Compact rows show the word
// and three narrow buttons; full rows show the word with its badges and definition, then the
// inspect and speak buttons. Every button acts on the primary mouse-down.

import type { CSSProperties, ReactNode } from 'react';
import { BookOpen, Plus, Volume2 } from 'lucide-react';
import { ActionButton } from '../toolbar/press';
import type { PredictionItem } from '../types';
import { splitSyllablesCompound } from '../lang/syllables';

export const ROW_HEIGHT_PX = 35;

const SOUND_MATCHES = new Set(['Eksakt lyd', 'Lydlikhet']);

interface CaretSuggestionRowProps {
  item: PredictionItem;
  selected: boolean;
  inspected: boolean;
  compact: boolean;
  showSyllables: boolean;
  onInsert(word: string): void;
  onInspect(item: PredictionItem): void;
  onSpeak(word: string): void;
}

/** The definition's non-empty trimmed lines joined with " • ". */
export const definitionLine = (definition: string): string =>
  definition
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l !== '')
    .join(' • ');

export function CaretSuggestionRow({
  item,
  selected,
  inspected,
  compact,
  showSyllables,
  onInsert,
  onInspect,
  onSpeak,
}: CaretSuggestionRowProps) {
  const { word } = item;
  const shown = showSyllables ? splitSyllablesCompound(word) : word;
  const soundMatch = SOUND_MATCHES.has(item.matchReason);
  const borderColor = selected || soundMatch ? 'var(--brand-primary)' : 'var(--border-subtle)';
  const rowStyle: CSSProperties = {
    height: ROW_HEIGHT_PX,
    minHeight: ROW_HEIGHT_PX,
    maxHeight: ROW_HEIGHT_PX,
    background: selected ? 'var(--surface-elevated)' : 'var(--surface-canvas)',
    borderColor,
    borderLeftWidth: selected ? 4 : 1,
    borderLeftColor: selected ? 'var(--focus-ring)' : borderColor,
  };
  const syllableBadge = shown.includes('·') && (
    <span className="ml-1 rounded bg-surface-elevated px-1 text-[10px] text-text-secondary">{shown}</span>
  );
  const narrow = 'flex h-7 w-7 shrink-0 items-center justify-center rounded-md text-text-secondary hover:bg-surface-elevated';
  const inspectButton = (
    <ActionButton
      stopPropagation
      aria-label={`Slå opp ${word} i ordbok`}
      title={`Vis forklaring og bøyning for «${word}»`}
      onAction={() => onInspect(item)}
      className={inspected ? `${narrow} bg-brand text-white` : narrow}
    >
      <BookOpen size={14} aria-hidden />
    </ActionButton>
  );
  const speakButton = (
    <ActionButton
      stopPropagation
      aria-label={`Les opp ${word}`}
      title={`Les opp «${word}»`}
      onAction={() => onSpeak(word)}
      className={narrow}
    >
      <Volume2 size={14} aria-hidden />
    </ActionButton>
  );

  if (compact) {
    return (
      <RowShell selected={selected} style={rowStyle}>
        <ActionButton
          stopPropagation
          lang={item.language === 'nno' ? 'nn' : 'nb'}
          title={`Klikk for å sette inn «${word}»`}
          onAction={() => onInsert(word)}
          className="flex min-w-0 flex-1 items-center truncate text-left text-sm font-bold text-text-primary"
        >
          <span className="truncate">{word}</span>
          {syllableBadge}
        </ActionButton>
        <ActionButton
          stopPropagation
          aria-label={`Sett inn ${word}`}
          title={`Sett inn «${word}»`}
          onAction={() => onInsert(word)}
          className={narrow}
        >
          <Plus size={14} aria-hidden />
        </ActionButton>
        {inspectButton}
        {speakButton}
      </RowShell>
    );
  }

  const showMatch = item.matchReason !== '' && item.matchReason !== 'Eksakt' && item.matchReason !== 'Prefiks';
  const definition = definitionLine(item.definition);
  return (
    <RowShell selected={selected} style={rowStyle}>
      <ActionButton
        stopPropagation
        lang={item.language === 'nno' ? 'nn' : 'nb'}
        title={`Klikk for å sette inn «${word}» (${shown}) – ${item.definition}`}
        onAction={() => onInsert(word)}
        className="flex min-w-0 flex-1 items-center gap-2 text-left text-text-primary"
      >
        <span className="flex shrink-0 items-center gap-1" style={{ minWidth: 165, maxWidth: 215 }}>
          <span className="truncate text-sm font-bold">{word}</span>
          {syllableBadge}
          <span className="rounded border border-border-subtle px-1 text-[10px] font-semibold text-text-secondary">
            {item.language === 'nob' ? 'BM' : 'NN'}
          </span>
          {showMatch &&
            (soundMatch ? (
              <span className="rounded border border-phonetic-border bg-phonetic-bg px-1 text-[10px] text-phonetic-text">
                Lydtreff
              </span>
            ) : (
              <span className="truncate rounded border border-border-subtle px-1 text-[10px] text-text-secondary">
                {item.matchReason}
              </span>
            ))}
        </span>
        <span className="min-w-0 flex-1 truncate text-xs text-text-secondary">{definition}</span>
        <span className="shrink-0 text-[10px] font-semibold text-brand">Sett inn</span>
      </ActionButton>
      {inspectButton}
      {speakButton}
    </RowShell>
  );
}

function RowShell({ selected, style, children }: { selected: boolean; style: CSSProperties; children: ReactNode }) {
  return (
    <div
      role="option"
      aria-selected={selected}
      data-testid="caret-row"
      style={style}
      className="flex items-center gap-1 overflow-hidden rounded-lg border px-1"
    >
      {children}
    </div>
  );
}
