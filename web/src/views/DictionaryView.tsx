// The dictionary area under the toolbar in the full layout, in its basic form:
// the selected entry's word and definition, or a short invitation to search.

import type { LexiconEntry } from '../types';

interface DictionaryViewProps {
  selectedEntry: LexiconEntry | null;
  bilingualTabLabel: string;
}

export function DictionaryView({ selectedEntry, bilingualTabLabel }: DictionaryViewProps) {
  return (
    <section
      aria-label="Ordbokoppslag og detaljer"
      data-bilingual-tab={bilingualTabLabel}
      className="mt-4 rounded-2xl border border-border-subtle bg-surface-card p-5 text-text-primary"
    >
      {selectedEntry ? (
        <article>
          <h3 className="text-2xl font-bold">{selectedEntry.word}</h3>
          {selectedEntry.wordClass && <p className="text-sm text-text-secondary">{selectedEntry.wordClass}</p>}
          <p className="mt-2 whitespace-pre-line">{selectedEntry.definition}</p>
        </article>
      ) : (
        <p className="text-lg font-semibold">Skriv et ord slik du hører det, eller klikk på et eksempel under:</p>
      )}
    </section>
  );
}
