// The dictionary area of the full layout: the scope bar, the three tabs (meaning, inflection,
// translation) and their content, or the start page while nothing is found.

import type { ReactNode } from 'react';
import { BookOpen, Globe, Layers } from 'lucide-react';
import type { DictionarySearch, SearchScope } from '../search/useDictionarySearch';
import { useSettings } from '../settings/SettingsContext';
import { AllHitsAccordion } from './AllHitsAccordion';
import { BilingualList } from './BilingualList';
import { EntryCard } from './EntryCard';
import { InflectionView } from './InflectionView';
import { SearchScopeBar } from './SearchScopeBar';
import { StartPage } from './StartPage';

export type DictionaryTab = 'definition' | 'inflection' | 'bilingual';

export interface DictionaryViewProps {
  query: string;
  searchScope: SearchScope;
  onChangeSearchScope(scope: SearchScope): void;
  search: Pick<DictionarySearch, 'suggestions' | 'selectedEntry' | 'bilingualHits' | 'autoFallbackAllText'>;
  activeTab: DictionaryTab;
  onChangeTab(tab: DictionaryTab): void;
  onOpenSettings(): void;
  onSpeak(text: string, language: string): void;
  onSelectWord(word: string, language?: string): void;
  onSelectForeignLanguage(code: string): void;
  onSetQuery(text: string): void;
}

export function DictionaryView(props: DictionaryViewProps) {
  const { search, activeTab } = props;
  const { featureToggles: toggles, activeForeignLang, enabledForeignLangs, languageFilter, setVariant } = useSettings();
  const focus = toggles.focusMode === true;
  const firstHit = search.bilingualHits[0] ?? null;

  const tabs: { id: DictionaryTab; label: string; icon: ReactNode }[] = [
    { id: 'definition', label: 'Betydning og eksempler', icon: <BookOpen size={16} aria-hidden /> },
    { id: 'inflection', label: 'Bøyning', icon: <Layers size={16} aria-hidden /> },
    { id: 'bilingual', label: `Oversettelse (${enabledForeignLangs.length} valgte språk)`, icon: <Globe size={16} aria-hidden /> },
  ];

  let content: ReactNode;
  if (activeTab === 'bilingual') {
    content = (
      <BilingualList
        hits={search.bilingualHits}
        activeForeignLang={activeForeignLang}
        enabledForeignLangs={enabledForeignLangs}
        toggles={toggles}
        onSelectForeignLanguage={props.onSelectForeignLanguage}
        onOpenSettings={props.onOpenSettings}
        onSpeak={props.onSpeak}
      />
    );
  } else if (search.selectedEntry || firstHit) {
    content =
      activeTab === 'definition' ? (
        <div className="flex flex-col gap-3">
          <EntryCard
            entry={search.selectedEntry}
            firstHit={firstHit}
            hits={search.bilingualHits}
            activeForeignLang={activeForeignLang}
            toggles={toggles}
            onSpeak={props.onSpeak}
            onSelectWord={props.onSelectWord}
          />
          <AllHitsAccordion
            query={props.query}
            suggestions={search.suggestions}
            bilingualHits={search.bilingualHits}
            selectedWord={search.selectedEntry?.word ?? null}
            focusMode={focus}
            onSelectWord={props.onSelectWord}
            onSpeak={props.onSpeak}
          />
        </div>
      ) : (
        <InflectionView entry={search.selectedEntry} firstHit={firstHit} activeForeignLang={activeForeignLang} onSpeak={props.onSpeak} />
      );
  } else {
    content = <StartPage onSetQuery={props.onSetQuery} />;
  }

  return (
    <section
      aria-label="Ordbokoppslag og detaljer"
      className="mt-4 flex flex-col gap-4 rounded-2xl border border-border-subtle bg-surface-card p-5 text-text-primary"
    >
      {!focus && (
        <SearchScopeBar
          query={props.query}
          hitCount={search.suggestions.length + search.bilingualHits.length}
          searchScope={props.searchScope}
          autoFallbackAllText={search.autoFallbackAllText}
          onChangeSearchScope={props.onChangeSearchScope}
          languageFilter={languageFilter}
          activeForeignLang={activeForeignLang}
          enabledForeignLangs={enabledForeignLangs}
          onChooseVariant={setVariant}
          onSelectForeignLanguage={props.onSelectForeignLanguage}
        />
      )}
      <div role="tablist" aria-label="Ordbokfaner" className="flex flex-wrap gap-1 border-b border-border-subtle pb-2">
        {tabs.map((t) => (
          <button
            key={t.id}
            type="button"
            role="tab"
            aria-selected={activeTab === t.id}
            onClick={() => props.onChangeTab(t.id)}
            className={`inline-flex items-center gap-1.5 rounded-lg px-3 py-1.5 text-sm font-semibold ${
              activeTab === t.id ? 'bg-brand text-white' : 'bg-surface-elevated text-text-primary'
            }`}
          >
            {t.icon}
            {t.label}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-label={tabs.find((t) => t.id === activeTab)?.label}>
        {content}
      </div>
    </section>
  );
}
