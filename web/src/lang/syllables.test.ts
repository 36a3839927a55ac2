// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { splitSyllables, splitSyllablesCompound } from './syllables';

describe('splitSyllables', () => {
  it.each([
    ['skole', 'sko·le'],
    ['hoppe', 'hop·pe'],
    ['fabrikk', 'fa·brikk'],
    ['andre', 'an·dre'],
    ['ved', 'ved'],
    ['venn', 'venn'],
    ['overå', 'o·ve·rå'],
    ['geit', 'geit'],
    ['eiendom', 'ei·en·dom'],
    ['ukeskjema', 'u·ke·skje·ma'],
    ['familie', 'fa·mi·lie'],
  ])('%s → %s', (text, out) => expect(splitSyllables(text)).toBe(out));
});

describe('splitSyllablesCompound', () => {
  it.each([
    ['mellomrom', 'mel·lom·rom'],
    ['vennskap', 'venn·skap'],
    ['overalt', 'o·ver·alt'],
    ['overå', 'o·ve·rå'],
    ['lykkelig', 'lyk·ke·lig'],
    ['  Skole ', 'sko·le'],
    ['ved', 'ved'],
    ['fly-ut', 'fly-ut'],
    ['to ord', 'to ord'],
    ['sko·le', 'sko·le'],
    ['og/eller', 'og/eller'],
  ])('%j → %s', (word, out) => expect(splitSyllablesCompound(word)).toBe(out));
});
