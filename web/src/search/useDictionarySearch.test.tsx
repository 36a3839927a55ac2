import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { BilingualEntry, LexiconEntry, PredictionItem } from '../types';

// The four lookups are the hook's edge: each call gets a promise the test settles when it wants.
interface Pending<T> {
  args: unknown[];
  resolve(value: T): void;
}
const pending = {
  predict: [] as Pending<PredictionItem[]>[],
  bilingual: [] as Pending<BilingualEntry[]>[],
  fulltext: [] as Pending<PredictionItem[]>[],
  lookup: [] as Pending<LexiconEntry | null>[],
};
function deferred<T>(list: Pending<T>[]) {
  return (...args: unknown[]) => new Promise<T>((resolve) => list.push({ args, resolve }));
}
vi.mock('../bridge/commands', () => ({
  predictWords: vi.fn((...a: unknown[]) => deferred(pending.predict)(...a)),
  lookupBilingual: vi.fn((...a: unknown[]) => deferred(pending.bilingual)(...a)),
  searchFulltext: vi.fn((...a: unknown[]) => deferred(pending.fulltext)(...a)),
  lookupWord: vi.fn((...a: unknown[]) => deferred(pending.lookup)(...a)),
}));

import { saveCustomWord } from '../custom/customWords';
import { bilingualEntry } from '../test/records';
import { useDictionarySearch, type DictionarySearchInputs } from './useDictionarySearch';

const item = (word: string, language = 'nob', matchReason = 'Eksakt'): PredictionItem => ({
  word,
  language,
  wordClass: 'substantiv',
  definition: `forklaring av ${word}`,
  matchReason,
  score: 5,
});
const bi = (sourceWord: string, targetLang: string, translation: string) => bilingualEntry({ sourceWord, targetLang, translation });
const entryOf = (word: string) => ({ word, language: 'nob' }) as LexiconEntry;

const base: DictionarySearchInputs = {
  query: '',
  languageFilter: 'all',
  activeForeignLang: 'no',
  enabledForeignLangs: ['en', 'de', 'es', 'fr'],
  searchScope: 'headword',
  onChangeSearchScope: () => {},
  focusMode: false,
  examActive: false,
  customWordsRev: 0,
};

function setup(initial: Partial<DictionarySearchInputs>) {
  return renderHook((p: DictionarySearchInputs) => useDictionarySearch(p), { initialProps: { ...base, ...initial } });
}

const flush = () => act(async () => {});

/** Settles the newest open request of a kind. */
async function answer<T>(list: Pending<T>[], value: T, index = list.length - 1) {
  await act(async () => list[index].resolve(value));
}

beforeEach(() => {
  for (const list of Object.values(pending)) list.length = 0;
});

describe('a search run', () => {
  it('runs no lookup for a blank query and shows nothing', async () => {
    const { result } = setup({ query: '   ' });
    await flush();
    expect(pending.predict.length + pending.bilingual.length + pending.lookup.length).toBe(0);
    expect(result.current.suggestions).toEqual([]);
    expect(result.current.selectedEntry).toBeNull();
  });

  it('lets only the newest run set results, also when an older one answers last', async () => {
    const { result, rerender } = setup({ query: 'sk' });
    rerender({ ...base, query: 'sko' });
    await flush();
    expect(pending.predict.map((p) => p.args[0])).toEqual(['sk', 'sko']);
    await answer(pending.predict, [item('skole')], 1);
    await answer(pending.bilingual, [], 1);
    await answer(pending.lookup, entryOf('skole'));
    // The first run now answers: it must set nothing.
    await answer(pending.predict, [item('ski')], 0);
    await answer(pending.bilingual, [bi('ski', 'en', 'ski')], 0);
    expect(pending.lookup).toHaveLength(1);
    expect(result.current.suggestions.map((s) => s.word)).toEqual(['skole']);
    expect(result.current.bilingualHits).toEqual([]);
    expect(result.current.selectedEntry?.word).toBe('skole');
  });

  it.each([
    ['q', false],
    [' q ', false],
    ['qx', true],
  ])('with no hits anywhere, %j asks the full text: %j', async (query, asks) => {
    setup({ query });
    await answer(pending.predict, []);
    await answer(pending.bilingual, []);
    expect(pending.fulltext).toHaveLength(asks ? 1 : 0);
  });

  it.each([
    ['headword', true],
    ['all_text', false],
  ] as const)('in scope %s full-text hits are appended and the fallback flag is %j', async (searchScope, flag) => {
    const { result } = setup({ query: 'fotosyn', searchScope });
    await answer(pending.predict, searchScope === 'all_text' ? [item('fotosyntese')] : []);
    await answer(pending.bilingual, []);
    // Already listed (same word and language) hits are not added twice.
    await answer(pending.fulltext, [item('FOTOSYNTESE'), item('klorofyll')]);
    await answer(pending.lookup, null);
    expect(result.current.autoFallbackAllText).toBe(flag);
    expect(result.current.suggestions.map((s) => s.word)).toEqual(
      searchScope === 'all_text' ? ['fotosyntese', 'klorofyll'] : ['FOTOSYNTESE', 'klorofyll'],
    );
  });

  it('puts an all-text scope back to headwords in focus mode and never asks the full text', async () => {
    const change = vi.fn();
    setup({ query: 'xq', searchScope: 'all_text', focusMode: true, onChangeSearchScope: change });
    await answer(pending.predict, []);
    await answer(pending.bilingual, []);
    expect(change).toHaveBeenCalledWith('headword');
    expect(pending.fulltext).toHaveLength(0);
  });

  it('with one foreign language lists translation items and looks up the first Norwegian word', async () => {
    const { result } = setup({ query: 'skole', activeForeignLang: 'en' });
    expect(pending.bilingual[0].args).toEqual(['skole', 'en']);
    const hits = Array.from({ length: 8 }, (_, i) => bi(i === 0 ? 'skole / skule' : `skole${i}`, 'en', `school${i}`));
    await answer(pending.predict, [item('skole')]);
    await answer(pending.bilingual, hits);
    const rows = result.current.suggestions;
    expect(rows.map((r) => r.score)).toEqual([10, 9.5, 9, 8.5, 8, 7.5]);
    expect(rows.every((r) => r.language === 'nob')).toBe(true);
    expect(rows[0]).toMatchObject({ word: 'skole', matchReason: 'skole / skule → school0', definition: 'skole / skule → school0' });
    expect(pending.lookup[0].args).toEqual(['skole', 'nob', false]);
    expect(result.current.bilingualHits).toHaveLength(8);
  });

  it('with all languages keeps only enabled ones, in the user order', async () => {
    const { result } = setup({ query: 'hus', activeForeignLang: 'all', enabledForeignLangs: ['fr', 'en'] });
    expect(pending.bilingual[0].args).toEqual(['hus', 'all']);
    await answer(pending.predict, [item('hus')]);
    await answer(pending.bilingual, [bi('hus', 'en', 'house'), bi('hus', 'de', 'Haus'), bi('hus', 'fr', 'maison'), bi('huset', 'en', 'the house')]);
    expect(result.current.bilingualHits.map((h) => h.translation)).toEqual(['maison', 'house', 'the house']);
    // The merged list, not translation items.
    expect(result.current.suggestions.map((s) => s.word)).toEqual(['hus']);
  });

  it('lists personal words first, once per word in any case, and predictions as they come', async () => {
    saveCustomWord({ word: 'Fotosyntese', language: 'nob', definition: 'planter lager sukker av lys' });
    const { result } = setup({ query: 'foto' });
    await answer(pending.predict, [item('fotosyntese'), item('foto'), item('foto', 'nno')]);
    await answer(pending.bilingual, []);
    expect(result.current.suggestions.map((s) => `${s.word}/${s.language}/${s.matchReason}`)).toEqual([
      'Fotosyntese/nob/Eget ord',
      'foto/nob/Eksakt',
      'foto/nno/Eksakt',
    ]);
    expect(pending.lookup[0].args).toEqual(['Fotosyntese', 'nob', false]);
  });

  it('keeps personal words out of the list in exam mode', async () => {
    saveCustomWord({ word: 'fotosyntese', language: 'nob', definition: 'planter lager sukker av lys' });
    const { result } = setup({ query: 'foto', examActive: true });
    await answer(pending.predict, []);
    await answer(pending.bilingual, []);
    expect(result.current.suggestions).toEqual([]);
  });

  it('runs again when the personal words change', async () => {
    const { rerender } = setup({ query: 'foto' });
    rerender({ ...base, query: 'foto', customWordsRev: 1 });
    await flush();
    expect(pending.predict).toHaveLength(2);
  });

  it('shows at most 10 suggestions', async () => {
    const { result } = setup({ query: 'ord' });
    await answer(pending.predict, Array.from({ length: 12 }, (_, i) => item(`ord${i}`)));
    await answer(pending.bilingual, []);
    expect(result.current.suggestions).toHaveLength(10);
  });
});
