// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { DEFAULT_FOREIGN_LANGS, FOREIGN_LANGUAGES, SPEECH_LOCALES, languageName } from './languages';

describe('languageName', () => {
  it.each([
    ['no', 'Norsk'],
    ['nob', 'Norsk'],
    ['nno', 'Norsk'],
    ['en', 'Engelsk'],
    ['eng', 'Engelsk'],
    ['fa', 'Persisk / Dari'],
    ['ti', 'Tigrinja'],
    ['xx', 'XX'],
  ])('%s → %s', (code, name) => expect(languageName(code)).toBe(name));
});

describe('language tables', () => {
  it('list the 18 foreign languages in order, right to left only for Arabic and Persian', () => {
    expect(FOREIGN_LANGUAGES.map((l) => l.code)).toEqual(['en', 'de', 'es', 'fr', 'ar', 'uk', 'ru', 'th', 'tr', 'pl', 'so', 'fa', 'vi', 'ku', 'ti', 'lt', 'it', 'pt']);
    expect(FOREIGN_LANGUAGES.filter((l) => l.rtl).map((l) => l.code)).toEqual(['ar', 'fa']);
    expect(DEFAULT_FOREIGN_LANGS).toEqual(['en', 'de', 'es', 'fr']);
  });

  it('give every foreign language a speech locale', () => {
    for (const { code } of FOREIGN_LANGUAGES) expect(SPEECH_LOCALES[code], code).toMatch(/^[a-z]{2}-[A-Z]{2}$/);
    expect([SPEECH_LOCALES.ku, SPEECH_LOCALES.ti, SPEECH_LOCALES.nno]).toEqual(['tr-TR', 'en-US', 'nn-NO']);
  });
});
