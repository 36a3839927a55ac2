// The search field with its clear and speak buttons.

import type { KeyboardEvent } from 'react';
import { Search, Volume2, X } from 'lucide-react';
import { MAX_QUERY_LENGTH } from '../config';
import { ActionButton } from './press';

export interface SearchBoxProps {
  query: string;
  placeholder: string;
  onChangeQuery(text: string): void;
  onOpenList(): void;
  onCloseList(): void;
  onKeyDown(e: KeyboardEvent<HTMLInputElement>): void;
  onSpeakWord(): void;
}

export function SearchBox({ query, placeholder, onChangeQuery, onOpenList, onCloseList, onKeyDown, onSpeakWord }: SearchBoxProps) {
  return (
    <div className="relative flex h-9 min-w-[120px] flex-1 items-center">
      <Search size={16} aria-hidden className="pointer-events-none absolute left-2.5 text-text-secondary" />
      <input
        id="lumora-search-input"
        type="text"
        role="searchbox"
        aria-label="Søk i ordbok"
        title="Skriv inn ord du vil slå opp eller få lest høyt (bruk Pil Opp/Ned for å bla)"
        placeholder={placeholder}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
        spellCheck={false}
        maxLength={MAX_QUERY_LENGTH}
        value={query}
        onFocus={onOpenList}
        onChange={(e) => {
          onChangeQuery(e.target.value);
          onOpenList();
        }}
        onBlur={onCloseList}
        onKeyDown={onKeyDown}
        className="h-9 w-full min-w-[120px] rounded-xl border border-border-subtle bg-surface-canvas pl-8 pr-16 text-sm text-text-primary placeholder:text-text-secondary"
      />
      <div className="absolute right-1 flex items-center gap-0.5">
        {query !== '' && (
          <ActionButton
            aria-label="Tøm søkefelt"
            title="Tøm søkefeltet"
            onAction={() => {
              onChangeQuery('');
              onCloseList();
            }}
            className="inline-flex h-7 w-7 items-center justify-center rounded-lg text-text-secondary hover:bg-surface-elevated"
          >
            <X size={15} aria-hidden />
          </ActionButton>
        )}
        <ActionButton
          aria-label="Les opp søkeordet"
          title="Les opp søkeordet høyt"
          onAction={onSpeakWord}
          className="inline-flex h-7 w-7 items-center justify-center rounded-lg text-brand hover:bg-surface-elevated"
        >
          <Volume2 size={16} aria-hidden />
        </ActionButton>
      </div>
    </div>
  );
}
