// The small entry card under the suggestion list, in its basic form: the word, its short
// definition and the two ways on (insert, open in the full dictionary).

import type { MouseEvent } from 'react';
import { BookOpen, X } from 'lucide-react';

interface MiniEntryCardProps {
  word: string;
  language?: string;
  fallbackDefinition?: string;
  onInsertWord(word: string): void;
  onOpenInFullDictionary(word: string, language: string): void;
  onClose(): void;
}

export function MiniEntryCard({
  word,
  language = 'all',
  fallbackDefinition = '',
  onInsertWord,
  onOpenInFullDictionary,
  onClose,
}: MiniEntryCardProps) {
  const lines = fallbackDefinition
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l !== '')
    .slice(0, 2);
  // Presses inside the card must not take the focus from the search box.
  const keep = (e: MouseEvent) => {
    e.preventDefault();
    e.stopPropagation();
  };
  const stop = (e: MouseEvent) => e.stopPropagation();
  return (
    <section
      aria-label={`Mini-ordkort for ${word}`}
      onMouseDown={keep}
      onClick={stop}
      className="mt-1 rounded-lg border border-border-subtle bg-surface-canvas p-2 text-sm text-text-primary"
    >
      <div className="flex items-center gap-2">
        <BookOpen size={16} aria-hidden className="text-brand" />
        <strong>{word}</strong>
        <button
          type="button"
          aria-label="Lukk mini-ordkort"
          onClick={onClose}
          className="ml-auto rounded-md p-0.5 text-text-secondary hover:bg-surface-elevated"
        >
          <X size={14} aria-hidden />
        </button>
      </div>
      {lines.length > 0 && (
        <ol className="mt-1 text-xs text-text-secondary">
          {lines.map((line, i) => (
            <li key={i}>{lines.length > 1 ? `${i + 1}. ${line}` : line}</li>
          ))}
        </ol>
      )}
      <div className="mt-2 flex gap-2">
        <button
          type="button"
          onClick={() => onInsertWord(word)}
          className="rounded-md border border-border-subtle px-2 py-0.5 text-xs font-semibold"
        >
          {`Sett inn «${word}»`}
        </button>
        <button
          type="button"
          onClick={() => onOpenInFullDictionary(word, language)}
          className="rounded-md bg-brand px-2 py-0.5 text-xs font-semibold text-white"
        >
          Åpne i full ordbok
        </button>
      </div>
    </section>
  );
}
