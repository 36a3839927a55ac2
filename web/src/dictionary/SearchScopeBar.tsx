// The bar above the dictionary tabs: where to search (headwords or all text) and quick filters
// for the Norwegian variants and the enabled foreign languages.

import { FOREIGN_LANGUAGES } from '../lang';
import type { LanguageFilter } from '../settings/storage';
import type { SearchScope } from '../search/useDictionarySearch';
import { LanguageFlag } from '../toolbar/LanguageFlag';

export const MAX_SCOPE_CHIPS = 6;

export interface SearchScopeBarProps {
  query: string;
  hitCount: number;
  searchScope: SearchScope;
  autoFallbackAllText: boolean;
  onChangeSearchScope(scope: SearchScope): void;
  languageFilter: LanguageFilter;
  activeForeignLang: string;
  enabledForeignLangs: readonly string[];
  /** Sets the variant filter and goes back to Norwegian only. */
  onChooseVariant(filter: LanguageFilter): void;
  onSelectForeignLanguage(code: string): void;
}

export function SearchScopeBar(props: SearchScopeBarProps) {
  const { query, searchScope, autoFallbackAllText, activeForeignLang } = props;
  const shown: SearchScope = autoFallbackAllText ? 'all_text' : searchScope;
  const blank = query.trim() === '';
  const chip = (active: boolean) =>
    `inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-semibold ${
      active ? 'border-brand bg-brand text-white' : 'border-border-subtle bg-surface-canvas text-text-primary'
    }`;
  const variants: { filter: LanguageFilter; label: string; title: string }[] = [
    { filter: 'all', label: 'BM+NN', title: 'Vis både Bokmål, Nynorsk og valgte fremmedspråk' },
    { filter: 'nob', label: 'BM', title: 'Filtrer kun Bokmålsordboka' },
    { filter: 'nno', label: 'NN', title: 'Filtrer kun Nynorskordboka' },
  ];
  const chips = FOREIGN_LANGUAGES.filter((l) => props.enabledForeignLangs.includes(l.code)).slice(0, MAX_SCOPE_CHIPS);

  return (
    <div className="flex flex-wrap items-center gap-x-4 gap-y-2 text-sm">
      <div role="radiogroup" aria-label="Søkeområde" className="flex flex-wrap items-center gap-2">
        <span className="font-semibold">Søk i:</span>
        <label title="Søk i oppslagsord, bøyde former og fonologisk lydlikhet" className="inline-flex items-center gap-1">
          <input
            type="radio"
            name="lumora-search-scope"
            checked={shown === 'headword'}
            onChange={() => props.onChangeSearchScope('headword')}
          />
          Oppslagsord
        </label>
        <label
          title="Søk i hele artikkelteksten: definisjoner, eksempler og oversettelser (revers-oppslag)"
          className="inline-flex items-center gap-1"
        >
          <input
            type="radio"
            name="lumora-search-scope"
            checked={shown === 'all_text'}
            onChange={() => props.onChangeSearchScope('all_text')}
          />
          All tekst (forklaringer og oversettelser)
        </label>
        {autoFallbackAllText && !blank && (
          <span className="rounded-md border border-phonetic-border bg-phonetic-bg px-1.5 py-0.5 text-xs font-semibold text-phonetic-text">
            Utvidet til «All tekst» (0 direkte oppslagsord)
          </span>
        )}
      </div>
      <div role="group" aria-label="Hurtigfilter på tvers av ordbøker" className="flex flex-wrap items-center gap-1">
        {!blank && <span className="mr-1 text-xs text-text-secondary">{`${props.hitCount} treff`}</span>}
        {variants.map((v) => {
          const active = activeForeignLang === 'no' && props.languageFilter === v.filter;
          return (
            <button
              key={v.filter}
              type="button"
              title={v.title}
              aria-pressed={active}
              onClick={() => props.onChooseVariant(v.filter)}
              className={chip(active)}
            >
              {v.filter === 'all' && <LanguageFlag code="no" width={16} height={11} />}
              {v.label}
            </button>
          );
        })}
        {chips.map((l) => {
          const active = activeForeignLang === l.code;
          return (
            <button
              key={l.code}
              type="button"
              title={`Filtrer Norsk ↔ ${l.label}`}
              aria-pressed={active}
              onClick={() => props.onSelectForeignLanguage(active ? 'no' : l.code)}
              className={chip(active)}
            >
              <LanguageFlag code={l.code} width={16} height={11} />
              {l.code.toUpperCase()}
            </button>
          );
        })}
      </div>
    </div>
  );
}
