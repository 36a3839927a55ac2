// The main window's dictionary side: the search text and scope, the open tab, the search itself,
// and the ways a word gets there (a suggestion, a foreign language, a word from the caret popup).

import { useState } from 'react';
import { lookupWord, prepareForeignVoice } from '../bridge/commands';
import type { DictionaryTab } from '../dictionary/DictionaryView';
import { isForeignLanguageCode } from '../lang/languages';
import { useDictionarySearch, type SearchScope } from '../search/useDictionarySearch';
import type { AppSettings } from '../settings/useAppSettings';

export function useDictionaryState(settings: AppSettings, examActive: boolean, onQueryTyped: () => void) {
  const [query, setQuery] = useState('');
  const [searchScope, setSearchScope] = useState<SearchScope>('headword');
  const [customWordsRev, setCustomWordsRev] = useState(0);
  const [activeTab, setActiveTab] = useState<DictionaryTab>('definition');

  const search = useDictionarySearch({
    query,
    languageFilter: settings.languageFilter,
    activeForeignLang: settings.activeForeignLang,
    enabledForeignLangs: settings.enabledForeignLangs,
    searchScope,
    onChangeSearchScope: setSearchScope,
    focusMode: settings.featureToggles.focusMode === true,
    examActive,
    customWordsRev,
  });
  const { setSelectedEntry } = search;

  const showEntry = (word: string, language: string) => {
    void lookupWord(word, language, examActive).then((entry) => {
      if (entry) setSelectedEntry(entry);
    });
  };

  const selectSuggestion = (word: string, language?: string) => {
    setQuery(word);
    showEntry(word, language || settings.languageFilter);
  };

  const changeQuery = (text: string) => {
    setQuery(text);
    if (text.trim() !== '') onQueryTyped();
  };

  const selectForeignLanguage = (code: string) => {
    settings.setActiveForeignLang(code);
    if (code !== 'no') {
      setActiveTab('bilingual');
      void prepareForeignVoice(code);
    } else if (activeTab === 'bilingual') {
      setActiveTab('definition');
    }
  };

  /** A word sent from the caret popup: its meaning, in the language it was shown in. */
  const openWord = (word: string, language: string) => {
    setActiveTab('definition');
    setQuery(word);
    showEntry(word, language);
  };

  const hit = search.bilingualHits[0];
  const selectedWord =
    isForeignLanguageCode(settings.activeForeignLang) && hit
      ? hit.sourceLang !== 'no'
        ? hit.sourceWord
        : hit.translation
      : (search.selectedEntry?.word ?? null);

  return {
    query,
    setQuery,
    searchScope,
    setSearchScope,
    activeTab,
    setActiveTab,
    search,
    selectedWord,
    selectSuggestion,
    changeQuery,
    selectForeignLanguage,
    openWord,
    customWordsChanged: () => setCustomWordsRev((r) => r + 1),
  };
}
