// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { displayInflections, inflectionTagLabel } from './inflections';

const forms = (...pairs: [string, string][]) => pairs.map(([form, tag]) => ({ form, tag }));

describe('displayInflections', () => {
  it.each([
    ['Bokmål masculine noun', { language: 'nob', wordClass: 'substantiv', gender: 'm', inflections: forms(['bil', 'ent_ubest'], ['bilen', 'ent_best'], ['biler', 'fl_ubest'], ['bilene', 'fl_best']) }, ['en bil', 'bilen', 'biler', 'bilene']],
    ['Nynorsk neuter noun', { language: 'nno', wordClass: 'substantiv', gender: 'n', inflections: forms(['hus', 'ent_ubest'], ['huset', 'ent_best']) }, ['eit hus', 'huset']],
    ['feminine noun that carries its article', { language: 'nob', wordClass: 'substantiv', gender: 'f', inflections: forms(['ei bok', 'ent_ubest'], ['boka / boken', 'ent_best']) }, ['ei bok', 'boka']],
    ['Nynorsk masculine by name', { language: 'nno', wordClass: 'substantiv', gender: 'hankjønn', inflections: forms(['gut', 'ent_ubest']) }, ['ein gut']],
    ['noun without gender', { language: 'nob', wordClass: 'substantiv', gender: null, inflections: forms(['DNA', 'ent_ubest']) }, ['DNA']],
    ['verb', { language: 'nob', wordClass: 'verb', gender: null, inflections: forms(['lese', 'inf'], ['leser', 'pres'], ['leste', 'pret'], ['lest', 'perf']) }, ['å lese', 'leser', 'leste', 'har lest']],
    ['verb with markers and a fifth form', { language: 'nob', wordClass: 'verb / substantiv', gender: null, inflections: forms(['å gå', 'inf'], ['går', 'pres'], ['gikk', 'pret'], ['har gått', 'perf'], ['gå!', 'imp']) }, ['å gå', 'går', 'gikk', 'har gått']],
    ['adverb', { language: 'nob', wordClass: 'adverb', gender: null, inflections: forms(['der', 'grunnform']) }, ['der']],
    ['no inflections', { language: 'nob', wordClass: 'substantiv', gender: 'm', inflections: [] }, []],
  ])('%s', (_name, entry, out) => expect(displayInflections(entry)).toEqual(out));
});

describe('inflectionTagLabel', () => {
  it.each([
    ['perf', 'Perfektum partisipp'],
    ['pos_fl', 'Positiv (flertall / bestemt)'],
    ['imp', 'Imperativ (bydeform)'],
    ['futurum', 'futurum'],
    ['toString', 'toString'],
  ])('%s → %s', (tag, label) => expect(inflectionTagLabel(tag)).toBe(label));
});
