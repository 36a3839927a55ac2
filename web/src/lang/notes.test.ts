// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { collectAntonyms } from './antonyms';
import { IDIOM_TABLE, collectIdioms } from './idioms';
import { ETYMOLOGY_TABLE, collectEtymology, writingTips } from './notes';

describe('writingTips', () => {
  it.each([
    ['Uttale: [de, dø] • Opprinnelse: av latin de', 'Uttale: [de, dø]'],
    ['Opprinnelse: norrønt orð', null],
    [' • Stum d: «land» •  ', 'Stum d: «land»'],
    ['Uttale: [sko:le] • Opprinnelse: fra latin schola • Lang o gir én l', 'Uttale: [sko:le] • Lang o gir én l'],
    [null, null],
    ['', null],
  ])('%j → %j', (note, tips) => expect(writingTips({ word: 'x', dyslexiaNote: note })).toBe(tips));
});

describe('collectEtymology', () => {
  it.each([
    ['ord', 'adverb', 'Opprinnelse: norrønt orð', 'Norrønt orð.'],
    ['ord', 'substantiv', 'Opprinnelse: fra norrønt.', 'Fra norrønt.'],
    ['ord', 'substantiv', 'Opprinnelse:  • Uttale: [o:r]', ETYMOLOGY_TABLE.ord],
    ['Frihet', 'substantiv', null, ETYMOLOGY_TABLE.frihet],
    ['biologi', 'substantiv', null, 'Sammensatt fagord med etterleddet «-logi» (fra gresk «lógos» – ord, lære, vitenskap).'],
    ['teknokrati', 'substantiv', null, 'Sammensatt med etterleddet «-krati» (fra gresk «krátos» – makt, styreform).'],
    ['nasjon', 'substantiv', null, 'Fremmedord lånt via fransk/tysk fra latinske verbalabstrakter på «-tiō / -tiōnem».'],
    ['studere', 'verb', null, 'Låneverb med endelsen «-ere» (fra latin via fransk og tysk «-ieren»).'],
    ['studere', 'adjektiv', null, null],
    ['kjærlighet', 'substantiv', null, 'Dannet av grunnordet «kjærlig» og suffikset «-het» (fra middellavtysk «-heit» – tilstand/egenskap).'],
    ['fihet', 'substantiv', null, null],
    ['vennskap', 'substantiv', null, 'Dannet av «venn» og etterleddet «-skap» (fra norrønt «-skapr» – tilstand eller fellesskap).'],
    ['tilgivelse', 'substantiv', null, 'Avledet av stammen «tilgiv-» med suffikset «-else» (fra middellavtysk).'],
    ['betale', 'verb', null, 'Dannet med forstavelsen «be-» (fra middellavtysk «be-»), som gjør grunnordet målrettet.'],
    ['samtale', 'substantiv', null, 'Sammensatt med forleddet «sam-» (fra norrønt «sam-» – «sammen, felles»).'],
    ['katt', 'substantiv', null, null],
  ])('%s (%s, %j)', (word, wordClass, note, history) => {
    expect(collectEtymology({ word, wordClass, dyslexiaNote: note })).toBe(history);
  });

  it('has a history for each of its 20 headwords', () => {
    expect(Object.keys(ETYMOLOGY_TABLE)).toEqual([
      'skole', 'demokrati', 'eksamen', 'språk', 'arbeid', 'arbeide', 'kunnskap', 'historie', 'natur', 'samfunn',
      'frihet', 'elev', 'lærer', 'bok', 'ord', 'venn', 'tid', 'familie', 'hjerte', 'fred',
    ]);
    for (const text of Object.values(ETYMOLOGY_TABLE)) expect(text).toMatch(/«.+».*\.$/);
  });
});

describe('collectAntonyms', () => {
  it.each([
    ['god', 'adjektiv', undefined, ['dårlig', 'ond', 'svak']],
    [' Stor ', 'adjektiv', ['liten', 'bitte liten'], ['liten', 'bitte liten', 'små']],
    ['ulykkelig', 'adjektiv', undefined, ['lykkelig']],
    ['glad', 'adjektiv', undefined, ['uglad']],
    ['ufin', 'adjektiv', undefined, ['uufin']],
    ['ny', 'adjektiv', undefined, ['gammel', 'eldre']],
    ['rød', 'adjektiv', undefined, []],
    ['hus', 'substantiv', undefined, []],
    ['lett', 'adjektiv', ['a', 'b', 'c', 'd', 'e'], ['a', 'b', 'c', 'd', 'e', 'vanskelig']],
  ])('%j (%s, own %j)', (word, wordClass, own, out) => {
    expect(collectAntonyms({ word, wordClass, antonyms: own })).toEqual(out);
  });
});

describe('collectIdioms', () => {
  it('holds 24 idioms under its 14 headwords in search order', () => {
    expect(Object.entries(IDIOM_TABLE).map(([k, v]) => [k, v.length])).toEqual([
      ['is', 2], ['katt', 2], ['skole', 2], ['bok', 2], ['ord', 2], ['tid', 2], ['hånd', 2],
      ['hode', 2], ['hjerte', 2], ['vann', 2], ['arbeid', 1], ['eksamen', 1], ['språk', 1], ['venn', 1],
    ]);
    expect(IDIOM_TABLE.ord[0]).toEqual({ phrase: 'Å holde ord', meaning: 'Å gjennomføre det man har lovet; være til å stole på.', example: 'En god venn holder alltid ord.' });
  });

  it.each([
    ['Ord', ['Å holde ord', 'Å få det siste ordet']],
    ['hodet', ['Å holde hodet kaldt', 'Å få noe inn i hodet', 'Å holde hodet over vannet']],
    ['holde', ['Å holde ord', 'Å holde hodet kaldt', 'Å holde hodet over vannet']],
    ['gøy', []],
  ])('%s', (word, phrases) => expect(collectIdioms({ word }).map((i) => i.phrase)).toEqual(phrases));
});
