// @vitest-environment node
// Invariants of the shipped embedded lexicon (generated from the built lexicon database) and
// the engine's answers over it.
import { describe, expect, it } from 'vitest';
import { FOREIGN_LANGUAGES } from '../lang/languages';
import { INFLECTION_TAG_LABELS } from '../lang/inflections';
import { LEXICON_FIGURES, LEXICON_SOURCES, compactRowToEntry, normWord, phoneticKey } from '.';
import { BILINGUAL_ENTRIES, COMPACT_ROWS, EMBEDDED_LEXICON, RICH_ENTRIES, engine } from './embedded';
import type { CompactRow } from './model';

const { crossReferences, lookupBilingualLocal, lookupLocal, predictLocal, searchFulltextLocal } = engine;

/** The stored-key rule, written from its definition: the engine's plain key after hv→v / hj→j,
 * with an initial "sk" before i or y read as "sj"; "og" is "O". */
function storedKey(word: string): string {
  let t = word.toLowerCase();
  if (t === 'og') return 'O';
  if (t.startsWith('hv')) t = 'v' + t.slice(2);
  else if (t.startsWith('hj')) t = 'j' + t.slice(2);
  if (/^sk[iy]/.test(t)) t = 'sj' + t.slice(2);
  return phoneticKey(t, false);
}

describe('stored key rule', () => {
  it.each([
    ['ski', 'SJI'],
    ['skyte', 'SJYTE'],
    ['og', 'O'],
    ['hvor', 'VOR'],
    ['hjul', 'JUL'],
    ['kjole', 'XJOLE'],
    ['DNA', 'DNA'],
  ])('%s → %s', (word, key) => expect(storedKey(word)).toBe(key));
});

describe('shipped lexicon', () => {
  it('holds the rich entries first, then every compact row in order', () => {
    expect(RICH_ENTRIES.length).toBeGreaterThanOrEqual(140);
    expect(COMPACT_ROWS.length).toBeGreaterThanOrEqual(7000);
    expect(EMBEDDED_LEXICON).toHaveLength(RICH_ENTRIES.length + COMPACT_ROWS.length);
    RICH_ENTRIES.forEach((e, i) => expect(EMBEDDED_LEXICON[i]).toBe(e));
    expect(EMBEDDED_LEXICON[RICH_ENTRIES.length].word).toBe(COMPACT_ROWS[0][0]);
    expect(EMBEDDED_LEXICON.at(-1)?.word).toBe(COMPACT_ROWS.at(-1)?.[0]);
  });

  it('stores every key by the key rule, with no empty word or key, known tags and genders', () => {
    const bad: string[] = [];
    for (const e of EMBEDDED_LEXICON) {
      if (e.word.trim() === '' || e.phonetic_key === '') bad.push(`empty: ${JSON.stringify(e.word)}`);
      if (e.phonetic_key !== storedKey(e.word)) bad.push(`key ${e.word}: ${e.phonetic_key} ≠ ${storedKey(e.word)}`);
      if (e.norm_word !== normWord(e.word)) bad.push(`norm ${e.word}`);
      if (!['nob', 'nno'].includes(e.language)) bad.push(`language ${e.word}`);
      if (![null, 'm', 'f', 'n'].includes(e.gender)) bad.push(`gender ${e.word}`);
      if (e.word_class === '' || e.definition.trim() === '') bad.push(`class/definition ${e.word}`);
      if (!Number.isInteger(e.frequency_rank) || e.frequency_rank < 1) bad.push(`rank ${e.word}`);
      for (const [form, tag] of e.inflections) {
        if (form === '' || !Object.hasOwn(INFLECTION_TAG_LABELS, tag)) bad.push(`inflection ${e.word}: ${form}/${tag}`);
      }
      if (e.dyslexia_note === '') bad.push(`empty note kept ${e.word}`);
    }
    expect(bad).toEqual([]);
  });

  it('gives rich entries every field, with 1–6 examples and 1–8 synonyms, all frequent words', () => {
    const fields = ['word', 'norm_word', 'phonetic_key', 'language', 'word_class', 'gender', 'frequency_rank', 'inflections', 'definition', 'examples', 'synonyms', 'dyslexia_note'];
    for (const e of RICH_ENTRIES) {
      expect(Object.keys(e)).toEqual(fields);
      expect(e.examples.length, e.word).toBeGreaterThanOrEqual(1);
      expect(e.examples.length, e.word).toBeLessThanOrEqual(6);
      expect(e.synonyms.length, e.word).toBeGreaterThanOrEqual(1);
      expect(e.synonyms.length, e.word).toBeLessThanOrEqual(8);
    }
    expect(Math.max(...RICH_ENTRIES.filter((e) => e.language === 'nob').map((e) => e.frequency_rank))).toBeLessThan(2000);
  });

  it('gives compact rows ten values with 1–5 inflections', () => {
    for (const row of COMPACT_ROWS) {
      expect(row).toHaveLength(10);
      expect(row[8].length, row[0]).toBeGreaterThanOrEqual(1);
      expect(row[8].length, row[0]).toBeLessThanOrEqual(5);
      expect(['', 'm', 'f', 'n']).toContain(row[4]);
    }
  });

  it('keeps every bilingual field, 3 to 5 conjugation rows, and covers the written languages', () => {
    const perLanguage = new Map<string, number>();
    for (const b of BILINGUAL_ENTRIES) {
      for (const k of ['sourceWord', 'sourceLang', 'targetLang', 'translation', 'transliteration', 'wordClass', 'exampleSource', 'exampleTarget', 'usageNote'] as const) {
        expect(typeof b[k], `${b.sourceWord} ${k}`).toBe('string');
      }
      expect(b.sourceWord).not.toBe('');
      expect(b.translation).not.toBe('');
      expect(Array.isArray(b.conjugations)).toBe(true);
      if (b.conjugations.length > 0) {
        expect(b.conjugations.length, b.sourceWord).toBeGreaterThanOrEqual(3);
        expect(b.conjugations.length, b.sourceWord).toBeLessThanOrEqual(5);
      }
      const foreign = b.sourceLang === 'no' ? b.targetLang : b.sourceLang;
      perLanguage.set(foreign, (perLanguage.get(foreign) ?? 0) + 1);
    }
    const codes = FOREIGN_LANGUAGES.map((l) => l.code);
    for (const [code] of perLanguage) expect(codes).toContain(code);
    // Every language of the page ships the most frequent headwords, not only those with written lists.
    expect(perLanguage.size).toBe(LEXICON_FIGURES.translationLanguages);
    for (const code of codes) {
      expect(perLanguage.get(code) ?? 0, code).toBeGreaterThanOrEqual(300);
      expect(lookupBilingualLocal('mor', code)[0]?.translation, code).toBeTruthy();
    }
  });

  it('ships the most frequent Nynorsk headwords', () => {
    const nynorsk = EMBEDDED_LEXICON.filter((e) => e.language === 'nno');
    expect(nynorsk.length).toBeGreaterThanOrEqual(1500);
    // The written Nynorsk articles come whole, with examples and synonyms.
    expect(RICH_ENTRIES.filter((e) => e.language === 'nno').length).toBeGreaterThanOrEqual(50);
    for (const word of ['ikkje', 'eg', 'korleis', 'kva']) {
      expect(lookupLocal(word, 'nno'), word).toMatchObject({ word, language: 'nno' });
    }
  });


  it('names the sources of the data for the credits', () => {
    expect(LEXICON_SOURCES.length).toBeGreaterThanOrEqual(5);
    for (const s of LEXICON_SOURCES) {
      expect(s.name).not.toBe('');
      expect(s.licence).not.toBe('');
    }
    expect(LEXICON_SOURCES.map((s) => s.name).join(' ')).toMatch(/Apertium/);
  });
});

describe('compactRowToEntry', () => {
  const row = (over: Partial<Record<number, unknown>>): CompactRow => {
    const base: CompactRow = ['kjole', 'XJOLE', 'nob', 'substantiv', 'm', 900, '1. klesplagg', 'Uttale: [kjo:le]', [['en kjole', 'ent_ubest']], 'En blå kjole.'];
    for (const [i, v] of Object.entries(over)) (base as unknown[])[Number(i)] = v;
    return base;
  };

  it('turns a row into the common form', () => {
    expect(compactRowToEntry(row({}))).toEqual({
      word: 'kjole',
      norm_word: 'kjole',
      phonetic_key: 'XJOLE',
      language: 'nob',
      word_class: 'substantiv',
      gender: 'm',
      frequency_rank: 900,
      inflections: [['en kjole', 'ent_ubest']],
      definition: '1. klesplagg',
      examples: ['En blå kjole.'],
      synonyms: [],
      dyslexia_note: 'Uttale: [kjo:le]',
    });
  });

  it.each([
    [{ 4: '' }, 'gender', null],
    [{ 0: 'DNA' }, 'norm_word', 'DNA'],
    [{ 0: 'Øyvær' }, 'norm_word', 'Øyvaer'],
  ])('%j gives %s = %j', (over, field, value) => {
    expect(compactRowToEntry(row(over))[field as 'gender']).toBe(value);
  });

  it('leaves out an empty note and an empty example', () => {
    const entry = compactRowToEntry(row({ 7: '', 9: '' }));
    expect('dyslexia_note' in entry).toBe(false);
    expect(entry.examples).toEqual([]);
  });
});

describe('the engine over the shipped lexicon', () => {
  it('suggests "skole" and "kjole" for "sjole"', () => {
    const words = predictLocal('sjole', 'all').map((h) => h.word);
    expect(words).toContain('skole');
    expect(words).toContain('kjole');
  });

  it('looks up an inflected form and gives definition, inflections and cross references', () => {
    const entry = lookupLocal('Skolen', 'nob');
    expect(entry).toMatchObject({ word: 'skole', language: 'nob', wordClass: 'substantiv', gender: 'm' });
    expect(entry?.definition).toMatch(/undervisning/);
    expect(entry?.inflections.map((i) => i.tag)).toEqual(['ent_ubest', 'ent_best', 'fl_ubest', 'fl_best', 'gen']);
    expect(lookupLocal('en skole')).toBeNull();
    expect(crossReferences('ikke', 'nob')[0]).toEqual({ word: 'ikkje', language: 'nno', note: 'Nynorsk parallellform' });
    expect(crossReferences('springe', 'nno').map((r) => [r.word, r.note])).toEqual([
      ['løpe', 'Bokmål parallellform'],
      ['springe', 'Bokmål oppslagsord'],
    ]);
    expect(crossReferences('springe', 'nob')[0].word).toBe('springa');
  });

  it('answers in Nynorsk', () => {
    expect(predictLocal('ikkje', 'nno').map((h) => [h.word, h.language])).toContainEqual(['ikkje', 'nno']);
    expect(lookupLocal('ikkje', 'nno')).toMatchObject({ word: 'ikkje', language: 'nno' });
  });

  it('finds translations both ways and in full text', () => {
    const swapped = lookupBilingualLocal('house', 'en');
    expect(swapped[0]).toMatchObject({ sourceWord: 'house', sourceLang: 'en', targetLang: 'no', translation: 'hus' });
    // In the data's order, with no ranking: "huske" may come before "hus".
    expect(lookupBilingualLocal('hus', 'de')).toContainEqual(expect.objectContaining({ sourceWord: 'hus', translation: 'Haus' }));
    // Full text lists the translations in the data's order and keeps the first 12, so a word
    // that many examples contain ("Haus" in «nach Hause») is a poor probe; «Mädchen» is one row.
    expect(searchFulltextLocal('mädchen', 'all')).toContainEqual(
      expect.objectContaining({ word: 'jente', matchReason: 'All tekst (oversettelse)', definition: 'DE (Mädchen): Mädchen' }),
    );
  });
});
