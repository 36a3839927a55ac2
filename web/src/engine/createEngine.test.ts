// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { BilingualEntry } from '../types';
import { createEngine } from './createEngine';
import type { EmbeddedEntry } from './model';

function entry(word: string, over: Partial<EmbeddedEntry> = {}): EmbeddedEntry {
  return {
    word,
    norm_word: word.replaceAll('æ', 'ae').replaceAll('ø', 'o').replaceAll('å', 'a'),
    phonetic_key: word.toUpperCase(),
    language: 'nob',
    word_class: 'substantiv',
    gender: null,
    frequency_rank: 100,
    inflections: [],
    definition: `forklaring av ${word}`,
    examples: [],
    synonyms: [],
    ...over,
  };
}

function bi(sourceWord: string, targetLang: string, translation: string, over: Partial<BilingualEntry> = {}): BilingualEntry {
  return {
    sourceWord,
    sourceLang: 'no',
    targetLang,
    translation,
    transliteration: '',
    wordClass: 'substantiv (m)',
    exampleSource: `Norsk ${sourceWord}.`,
    exampleTarget: `Foreign ${translation}.`,
    usageNote: '',
    conjugations: [],
    ...over,
  };
}

const words = (items: { word: string }[]) => items.map((i) => i.word);

describe('predictLocal', () => {
  const engine = createEngine({
    lexicon: [
      entry('skolegård', { phonetic_key: 'SKOLEGORD', frequency_rank: 5000 }),
      entry('skole', { frequency_rank: 22 }),
      entry('sko', { frequency_rank: 600 }),
      entry('skoel', { phonetic_key: 'SKOEL', frequency_rank: 1200 }),
      entry('skule', { language: 'nno', frequency_rank: 900 }),
    ],
    bilingual: [],
  });

  it('scores by match and frequency: exact at rank 22, prefix at rank 5000, short key, spelling', () => {
    const hits = engine.predictLocal('skole', 'all');
    expect(hits.map((h) => [h.word, h.matchReason, Number(h.score?.toFixed(4))])).toEqual([
      ['skole', 'Eksakt', 9.9817],
      ['sko', 'Lydlikhet', 8.8],
      ['skoel', 'Stavemåte', 8.4],
      ['skule', 'Stavemåte', 8.25],
      ['skolegård', 'Prefiks', 8.1],
    ]);
    expect(hits[0]).toEqual({
      word: 'skole',
      language: 'nob',
      wordClass: 'substantiv',
      definition: 'forklaring av skole',
      matchReason: 'Eksakt',
      score: 10 - 22 / 1200,
    });
  });

  it('applies the language filter and ignores blank queries', () => {
    expect(words(engine.predictLocal('skole', 'nno'))).toEqual(['skule']);
    expect(words(engine.predictLocal('skole', 'nob'))).not.toContain('skule');
    expect(engine.predictLocal('  ', 'all')).toEqual([]);
  });

  it('keeps lexicon order for equal scores and returns at most 6', () => {
    const many = createEngine({
      lexicon: ['b1', 'b2', 'b3', 'b4', 'b5', 'b6', 'b7', 'b8'].map((w) => entry(`bok${w}`, { frequency_rank: 10 })),
      bilingual: [],
    });
    expect(words(many.predictLocal('bok', 'all'))).toEqual(['bokb1', 'bokb2', 'bokb3', 'bokb4', 'bokb5', 'bokb6']);
  });

  it('matches "og" through the single key O and "hvor" through VOR', () => {
    const e = createEngine({
      lexicon: [entry('å', { phonetic_key: 'O', frequency_rank: 5 }), entry('og', { phonetic_key: 'O', frequency_rank: 1 }), entry('vorte', { phonetic_key: 'VORTE' })],
      bilingual: [],
    });
    expect(e.predictLocal('og', 'all').map((h) => [h.word, h.matchReason])).toEqual([
      ['og', 'Eksakt'],
      ['å', 'Lydlikhet'],
    ]);
    expect(e.predictLocal('hvor', 'all').map((h) => [h.word, h.matchReason])).toEqual([['vorte', 'Lydlikhet']]);
  });

  it('always considers words starting with hv, hj or gj, and compares words as stored', () => {
    const e = createEngine({
      lexicon: [
        entry('hvit', { phonetic_key: 'WIT' }),
        entry('tvit', { phonetic_key: 'WIT' }),
        entry('DNA', { phonetic_key: 'DNA', word_class: 'forkortelse' }),
      ],
      bilingual: [],
    });
    expect(e.predictLocal('vit', 'all').map((h) => [h.word, h.matchReason])).toEqual([['hvit', 'Stavemåte']]);
    expect(e.predictLocal('dna', 'all').map((h) => [h.word, h.matchReason])).toEqual([['DNA', 'Lydlikhet']]);
  });

  it('hears a short key in a query key only when the two differ by at most two letters', () => {
    const e = createEngine({
      lexicon: [entry('sjå', { phonetic_key: 'SJO', frequency_rank: 1 }), entry('sjokolade', { phonetic_key: 'SJOKOLADE', frequency_rank: 900 })],
      bilingual: [],
    });
    expect(e.predictLocal('sjokolade', 'all').map((h) => [h.word, h.matchReason])).toEqual([['sjokolade', 'Eksakt']]);
    expect(e.predictLocal('skjokolade', 'all').map((h) => [h.word, h.matchReason])).toEqual([['sjokolade', 'Lydlikhet']]);
    expect(e.predictLocal('sjøre', 'all').map((h) => [h.word, h.matchReason])).toEqual([['sjå', 'Lydlikhet']]);
  });

  it('finds a prefix through the normalised form and skips words too far in length or spelling', () => {
    const e = createEngine({ lexicon: [entry('kjærlighet', { phonetic_key: 'XJERLIGHET' }), entry('kjøkkenbenk', { phonetic_key: 'XJOKENBENK' })], bilingual: [] });
    expect(e.predictLocal('kjaer', 'all').map((h) => [h.word, h.matchReason])).toEqual([['kjærlighet', 'Prefiks']]);
    expect(e.predictLocal('benk', 'all')).toEqual([]);
  });
});

describe('lookupLocal', () => {
  const engine = createEngine({
    lexicon: [
      entry('hus', { language: 'nno', gender: 'n', inflections: [['eit hus', 'ent_ubest'], ['huset', 'ent_best']] }),
      entry('hus', { gender: 'n', inflections: [['et hus', 'ent_ubest'], ['huset', 'ent_best']], examples: ['Vi bor i et hus.'] }),
      entry('kjære', { word_class: 'adjektiv' }),
      entry('skole', { gender: 'm', inflections: [['en skole', 'ent_ubest'], ['skolen', 'ent_best']], dyslexia_note: 'Uttale: [sko:le]' }),
      entry('ikkje', { language: 'nno', word_class: 'adverb' }),
    ],
    bilingual: [],
  });

  it.each([
    ['hus', 'all', 2],
    ['hus', 'nob', 2],
    ['hus', 'nno', 1],
    [' HUS ', 'all', 2],
    ['huset', 'all', 1],
    ['hus', 'eit', 2],
    ['kjaere', 'all', 3],
    ['Skolen', 'nob', 4],
    ['ikkje', 'all', 5],
    ['en skole', 'all', null],
    ['skule', 'all', null],
  ])('(%j, %s) → id %s', (word, language, id) => {
    expect(engine.lookupLocal(word, language)?.id ?? null).toBe(id);
  });

  it('gives the record without antonyms and cross references', () => {
    expect(engine.lookupLocal('skole')).toEqual({
      id: 4,
      word: 'skole',
      normWord: 'skole',
      phoneticKey: 'SKOLE',
      language: 'nob',
      wordClass: 'substantiv',
      gender: 'm',
      frequencyRank: 100,
      definition: 'forklaring av skole',
      examples: [],
      synonyms: [],
      dyslexiaNote: 'Uttale: [sko:le]',
      inflections: [
        { form: 'en skole', tag: 'ent_ubest' },
        { form: 'skolen', tag: 'ent_best' },
      ],
    });
    expect(engine.lookupLocal('kjære')?.dyslexiaNote).toBeNull();
  });
});

describe('lookupBilingualLocal', () => {
  const school = bi('skole', 'en', 'school', { transliteration: 'sko:l', exampleSource: 'Vi går på skole.', exampleTarget: 'We go to school.' });
  const schule = bi('skole', 'de', 'Schule');
  const house = bi('hus', 'en', 'house');
  const engine = createEngine({ lexicon: [], bilingual: [school, schule, house] });

  it('swaps the sides of a record found by its translation', () => {
    expect(engine.lookupBilingualLocal('school', 'en')).toEqual([
      {
        ...school,
        sourceWord: 'school',
        sourceLang: 'en',
        targetLang: 'no',
        translation: 'skole',
        exampleSource: 'We go to school.',
        exampleTarget: 'Vi går på skole.',
      },
    ]);
  });

  it.each([
    ['sko', 'all', [['skole', 'school'], ['skole', 'Schule']]],
    ['SKO', 'no', [['skole', 'school'], ['skole', 'Schule']]],
    ['sko', 'de', [['skole', 'Schule']]],
    ['o:l', 'all', [['school', 'skole']]],
    ['ou', 'en', [['house', 'hus']]],
    ['', 'en', [['skole', 'school'], ['hus', 'house']]],
    ['xyz', 'all', []],
  ])('(%j, %s)', (query, target, pairs) => {
    expect(engine.lookupBilingualLocal(query, target).map((b) => [b.sourceWord, b.translation])).toEqual(pairs);
  });

  it('returns at most 16 records, also for an empty query', () => {
    const many = createEngine({ lexicon: [], bilingual: Array.from({ length: 20 }, (_, i) => bi(`ord${i}`, 'en', `word${i}`)) });
    expect(many.lookupBilingualLocal('', 'all')).toHaveLength(16);
    expect(many.lookupBilingualLocal('ord', 'en')).toHaveLength(16);
  });
});

describe('searchFulltextLocal', () => {
  it('lists translations first, a word once, and articles by word and language', () => {
    const engine = createEngine({
      lexicon: [
        entry('hus', { examples: ['Vi bor i et hus.'] }),
        entry('hus', { language: 'nno', examples: ['Vi bur i eit hus.'] }),
        entry('hytte', { definition: 'lite hus på fjellet' }),
      ],
      bilingual: [bi('hus', 'en', 'house'), bi('Hus / bolig', 'de', 'Haus')],
    });
    expect(engine.searchFulltextLocal('hus', 'all').map((h) => [h.word, h.language, h.matchReason, h.score, h.definition])).toEqual([
      ['hus', 'nob', 'All tekst (oversettelse)', 9.2, 'EN (house): house'],
      ['hus', 'nno', 'All tekst (artikkel)', 8.8, 'forklaring av hus'],
      ['hytte', 'nob', 'All tekst (artikkel)', 8.8, 'lite hus på fjellet'],
    ]);
    expect(engine.searchFulltextLocal('hus', 'nob').map((h) => [h.word, h.language])).toEqual([
      ['hus', 'nob'],
      ['hytte', 'nob'],
    ]);
  });

  it('needs 2 characters and returns at most 12', () => {
    const engine = createEngine({
      lexicon: Array.from({ length: 10 }, (_, i) => entry(`a${i}`, { definition: 'om katter' })),
      bilingual: Array.from({ length: 10 }, (_, i) => bi(`katt${i}`, 'en', `cat${i}`, { wordClass: '' })),
    });
    expect(engine.searchFulltextLocal(' k ', 'all')).toEqual([]);
    const hits = engine.searchFulltextLocal('katt', 'all');
    expect(hits).toHaveLength(12);
    expect(hits[0]).toMatchObject({ word: 'katt0', wordClass: 'oppslagsord', definition: 'EN (cat0): cat0' });
    expect(hits.filter((h) => h.score === 9.2)).toHaveLength(10);
  });
});

describe('crossReferences', () => {
  const engine = createEngine({
    lexicon: [entry('springe', { word_class: 'verb' }), entry('Springe', { language: 'nno', word_class: 'verb' }), entry('hus', { language: 'nno' })],
    bilingual: [],
  });

  it.each([
    ['ikke', 'nob', [['ikkje', 'nno', 'Nynorsk parallellform']]],
    ['springe', 'nno', [['løpe', 'nob', 'Bokmål parallellform'], ['springe', 'nob', 'Bokmål oppslagsord']]],
    ['springe', 'nob', [['springa', 'nno', 'Kan òg skrivast (a-infinitiv)'], ['Springe', 'nno', 'Nynorsk oppslagsord']]],
    [' Hus ', 'nob', [['hus', 'nno', 'Nynorsk oppslagsord']]],
    ['hus', 'en', [['hus', 'nno', 'Nynorsk oppslagsord']]],
    ['ikkje', 'nob', []],
  ])('(%j, %s)', (word, language, refs) => {
    expect(engine.crossReferences(word, language).map((r) => [r.word, r.language, r.note])).toEqual(refs);
  });
});
