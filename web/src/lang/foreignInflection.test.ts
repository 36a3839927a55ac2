// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { BilingualEntry } from '../types';
import {
  GERMAN_FEMININE_PLURALS,
  GERMAN_MASCULINE_PLURALS,
  GERMAN_NEUTER_PLURALS,
  buildForeignInflection,
  foreignSide,
} from './foreignInflection';

function bi(targetLang: string, translation: string, over: Partial<BilingualEntry> = {}): BilingualEntry {
  return {
    sourceWord: 'ord',
    sourceLang: 'no',
    targetLang,
    translation,
    transliteration: '',
    wordClass: '',
    exampleSource: '',
    exampleTarget: '',
    usageNote: '',
    conjugations: [],
    ...over,
  };
}

const forms = (e: BilingualEntry) => buildForeignInflection(e).rows.map((r) => r.form);

describe('buildForeignInflection: German', () => {
  it.each([
    ['Schule, feminine from its note', bi('de', 'Schule', { wordClass: 'substantiv (f)', usageNote: 'Hunkjønn: die Schule, flertall: die Schulen.' }), 'die Schule', ['eine Schule / die Schule', 'eine Schule / die Schule', 'der Schule', 'die Schulen']],
    ['Haus, neuter from the table', bi('de', 'Haus', { usageNote: 'das Haus, flertall: die Häuser.' }), 'das Haus', ['ein Haus / das Haus', 'ein Haus / das Haus', 'dem Haus / des Hauses', 'die Häuser']],
    ['Tisch, masculine without a note', bi('de', 'Tisch', { wordClass: 'substantiv (m)' }), 'der Tisch', ['ein Tisch / der Tisch', 'einen Tisch / den Tisch', 'dem Tisch / des Tischs', 'die Tische']],
    ['Tisch, masculine although its plural note says "die"', bi('de', 'Tisch', { wordClass: 'substantiv (m)', usageNote: 'Hankjønn: der Tisch, flertall: die Tische.' }), 'der Tisch', ['ein Tisch / der Tisch', 'einen Tisch / den Tisch', 'dem Tisch / des Tischs', 'die Tische']],
    ['Junge, masculine by its note against the "-e" ending rule', bi('de', 'Junge', { wordClass: 'substantiv (m)', usageNote: 'Hankjønn: der Junge, flertall: die Jungen.' }), 'der Junge', ['ein Junge / der Junge', 'einen Junge / den Junge', 'dem Junge / des Junges', 'die Jungen']],
    ['tog → Zug: the note\'s masculine wins over the Norwegian neuter word class', bi('de', 'Zug', { sourceWord: 'tog', wordClass: 'substantiv (n)', usageNote: 'Hankjønn: der Zug, flertall: die Züge.' }), 'der Zug', ['ein Zug / der Zug', 'einen Zug / den Zug', 'dem Zug / des Zugs', 'die Züge']],
    ['skole → Schule: the note\'s feminine wins over the Norwegian masculine word class', bi('de', 'Schule', { sourceWord: 'skole', wordClass: 'substantiv (m)', usageNote: 'Hunkjønn: die Schule, flertall: die Schulen.' }), 'die Schule', ['eine Schule / die Schule', 'eine Schule / die Schule', 'der Schule', 'die Schulen']],
    ['a machine row\'s note names the gender only', bi('de', 'Himbeere', { wordClass: 'substantiv (n)', usageNote: 'Hunkjønn: die Himbeere.' }), 'die Himbeere', ['eine Himbeere / die Himbeere', 'eine Himbeere / die Himbeere', 'der Himbeere', 'die Himbeeren']],
    ['Buch, neuter by its note', bi('de', 'Buch', { wordClass: 'substantiv (n)', usageNote: 'Intetkjønn: das Buch, flertall: die Bücher.' }), 'das Buch', ['ein Buch / das Buch', 'ein Buch / das Buch', 'dem Buch / des Buches', 'die Bücher']],
    ['Schüler with a note naming both forms and no gender mark', bi('de', 'Schüler', { usageNote: 'der Schüler (m) / die Schülerin (f).' }), 'die Schüler', ['eine Schüler / die Schüler', 'eine Schüler / die Schüler', 'der Schüler', 'die Schüleren']],
    ['leben, a noun because "Leben" is a neuter table word', bi('de', 'leben'), 'das Leben', ['ein Leben / das Leben', 'ein Leben / das Leben', 'dem Leben / des Lebens', 'die Leben']],
    ['Weg / Wege: the singular, masculine rules', bi('de', 'Weg / Wege'), 'der Weg', ['ein Weg / der Weg', 'einen Weg / den Weg', 'dem Weg / des Wegs', 'die Wege']],
    ['Mädchen, "-chen" neuter', bi('de', 'das Mädchen'), 'das Mädchen', ['ein Mädchen / das Mädchen', 'ein Mädchen / das Mädchen', 'dem Mädchen / des Mädchens', 'die Mädchen']],
    ['Zeitung, "-ung" feminine', bi('de', 'Zeitung'), 'die Zeitung', ['eine Zeitung / die Zeitung', 'eine Zeitung / die Zeitung', 'der Zeitung', 'die Zeitungen']],
  ])('%s', (_name, entry, headword, rows) => {
    expect(buildForeignInflection(entry).headword).toBe(headword);
    expect(forms(entry)).toEqual(rows);
  });

  it.each([
    ['lesen', 'verb (sterkt)', ['lesen', 'ich lese / du lesst / er lest', 'wir lesen / ihr lest / sie lesen', 'ich leste / er leste', 'hat gelest']],
    ['arbeiten', '', ['arbeiten', 'ich arbeite / du arbeitst / er arbeitt', 'wir arbeiten / ihr arbeitt / sie arbeiten', 'ich arbeitte / er arbeitte', 'hat gearbeitt']],
    ['tun', 'verb', ['tun', 'ich tue / du tust / er tut', 'wir tun / ihr tut / sie tun', 'ich tute / er tute', 'hat getut']],
  ])('the verb %s (%j) gets the rule forms', (word, wordClass, rows) => {
    const table = buildForeignInflection(bi('de', word, { wordClass, transliteration: 'le:sen' }));
    expect(table.wordClass).toBe('verb');
    expect(table.rows.map((r) => r.form)).toEqual(rows);
    expect(table.rows[0].transliteration).toBe('le:sen');
  });

  it('keeps the record\'s own conjugation rows', () => {
    const rows = [
      { label: 'ich', form: 'bin', transliteration: null },
      { label: 'du', form: 'bist', transliteration: null },
      { label: 'er/sie/es', form: 'ist', transliteration: null },
    ];
    expect(buildForeignInflection(bi('de', 'sein', { wordClass: 'verb (sterkt / uregelrett)', conjugations: rows }))).toEqual({
      headword: 'sein',
      langCode: 'de',
      wordClass: 'verb (sterkt / uregelrett)',
      rows,
    });
  });

  it('holds the 78 plural table rows with their standard plurals', () => {
    expect([Object.keys(GERMAN_NEUTER_PLURALS).length, Object.keys(GERMAN_FEMININE_PLURALS).length, Object.keys(GERMAN_MASCULINE_PLURALS).length]).toEqual([36, 19, 23]);
    expect({
      Wort: GERMAN_NEUTER_PLURALS.Wort,
      Krankenhaus: GERMAN_NEUTER_PLURALS.Krankenhaus,
      Geld: GERMAN_NEUTER_PLURALS.Geld,
      Wasser: GERMAN_NEUTER_PLURALS.Wasser,
      Mädchen: GERMAN_NEUTER_PLURALS.Mädchen,
      Auto: GERMAN_NEUTER_PLURALS.Auto,
      Hotel: GERMAN_NEUTER_PLURALS.Hotel,
      Stadt: GERMAN_FEMININE_PLURALS.Stadt,
      Schwester: GERMAN_FEMININE_PLURALS.Schwester,
      Mann: GERMAN_MASCULINE_PLURALS.Mann,
      Tisch: GERMAN_MASCULINE_PLURALS.Tisch,
      Lehrer: GERMAN_MASCULINE_PLURALS.Lehrer,
    }).toEqual({
      Wort: 'die Wörter',
      Krankenhaus: 'die Krankenhäuser',
      Geld: 'die Gelder',
      Wasser: 'die Wasser',
      Mädchen: 'die Mädchen',
      Auto: 'die Autos',
      Hotel: 'die Hotels',
      Stadt: 'die Städte',
      Schwester: 'die Schwestern',
      Mann: 'die Männer',
      Tisch: 'die Tische',
      Lehrer: 'die Lehrer',
    });
    for (const table of [GERMAN_NEUTER_PLURALS, GERMAN_FEMININE_PLURALS, GERMAN_MASCULINE_PLURALS]) {
      for (const [singular, plural] of Object.entries(table)) {
        expect(singular).toMatch(/^[A-ZÄÖÜ]/);
        expect(plural).toMatch(/^die [A-ZÄÖÜ]/);
      }
    }
  });
});

describe('buildForeignInflection: other languages', () => {
  it.each([
    ['en', 'city', '', ['a city / the city', 'the cities', "the city's"]],
    ['en', 'day', '', ['a day / the day', 'the days', "the day's"]],
    ['en', 'bus', '', ['a bus / the bus', 'the buses', "the bus's"]],
    ['en', 'speak', 'verb', ['a speak / the speak', 'the speaks', "the speak's"]],
    ['en', 'speak / talk', 'verb', ['a speak / the speak', 'the speaks', "the speak's"]],
    ['en', 'dogs / dog', '', ['a dog / the dog', 'the dogs', "the dog's"]],
    ['en', 'the house', '', ['a house / the house', 'the houses', "the house's"]],
    ['es', 'escuela', '', ['una escuela', 'la escuela', 'las escuelas']],
    ['es', 'animal', '', ['un animal', 'el animal', 'los animales']],
    ['es', 'canción', '', ['una canción', 'la canción', 'las canciónes']],
    ['es', 'el libro', '', ['un libro', 'el libro', 'los libros']],
    ['fr', 'livre', '', ['une livre', 'la livre', 'les livres']],
    ['fr', 'pays', '', ['un pays', 'le pays', 'les pays']],
    ['fr', 'chat', '', ['un chat', 'le chat', 'les chates']],
    ['ar', 'مدرسة', '', ['مدرسة']],
  ])('%s %j', (lang, word, wordClass, rows) => {
    expect(forms(bi(lang, word, { wordClass }))).toEqual(rows);
  });

  it('reads the foreign side of a turned record and names the word class', () => {
    const turned = bi('no', 'skole', { sourceWord: 'school', sourceLang: 'en', transliteration: 'sko:l' });
    expect(foreignSide(turned)).toEqual({ langCode: 'en', foreignWord: 'school', norwegianWord: 'skole' });
    const table = buildForeignInflection(turned);
    expect(table).toMatchObject({ headword: 'school', langCode: 'en', wordClass: 'oppslagsord' });
    expect(table.rows[0].transliteration).toBe('sko:l');
    expect(buildForeignInflection(bi('so', '  ')).rows).toEqual([{ label: 'Oppslagsform', form: '', transliteration: null }]);
  });
});
