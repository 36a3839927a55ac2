import { describe, expect, it } from 'vitest';
import { LEXICON_FIGURES } from './index';
import { BILINGUAL_ENTRIES, EMBEDDED_LEXICON } from './embedded';
import { FOREIGN_LANGUAGES } from '../lang/languages';

// The about panel's figures are counted from the whole lexicon; the embedded data is cut from
// the same lexicon, so it can never hold more than the figures say.
describe('the lexicon figures of this build', () => {
  it('count at least what the embedded data holds', () => {
    const { headwords, inflectedForms, translationLanguages } = LEXICON_FIGURES;
    for (const n of [headwords, inflectedForms, translationLanguages]) expect(Number.isInteger(n)).toBe(true);
    expect(headwords).toBeGreaterThanOrEqual(new Set(EMBEDDED_LEXICON.map((e) => `${e.language}:${e.word}:${e.word_class}`)).size);
    expect(inflectedForms).toBeGreaterThan(0);
    const shipped = new Set(BILINGUAL_ENTRIES.map((b) => (b.sourceLang === 'no' ? b.targetLang : b.sourceLang)));
    expect(translationLanguages).toBeGreaterThanOrEqual(shipped.size);
    expect(translationLanguages).toBeLessThanOrEqual(FOREIGN_LANGUAGES.length);
  });
});
