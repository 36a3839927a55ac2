// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { phoneticKey, phoneticKeys, weightedDistance } from './phonetic';

describe('phoneticKey', () => {
  it.each([
    ['kjære', false, 'XJERE'],
    ['kjære', true, 'SJERE'],
    ['skjønne', false, 'SJONE'],
    ['skjønne', true, 'XJONE'],
    ['sjø', false, 'SJO'],
    ['sjø', true, 'XJO'],
    ['kyss', false, 'XYS'],
    ['kino', false, 'XINO'],
    ['kø', false, 'XO'],
    ['kart', false, 'KART'],
    ['stadt', false, 'STAT'],
    ['hoppe', false, 'HOPE'],
    ['påå', false, 'PO'],
  ])('%s (alternative %s) → %s', (text, alt, key) => {
    expect(phoneticKey(text, alt)).toBe(key);
  });
});

describe('phoneticKeys', () => {
  it.each([
    ['kjøre', ['XJORE', 'SJORE', 'XJYRE', 'XJURE', 'XJAURE']],
    ['  ', []],
    ['og', ['O']],
    ['Å', ['O']],
    ['hvor', ['VOR']],
    ['hjul', ['JUL']],
    ['kjæle', ['XJELE', 'SJELE', 'XJALE']],
    ['skole', ['SKOLE']],
    ['gøy', ['GOY', 'GY', 'GUY', 'GAUY']],
  ])('%s → %j', (query, keys) => {
    expect(phoneticKeys(query)).toEqual(keys);
  });
});

describe('weightedDistance', () => {
  it.each([
    ['skole', 'skoel', 0.6],
    ['gå', 'go', 0.4],
    ['kjole', 'Kjole', 1],
    ['', 'abc', 3],
    ['abcd', '', 4],
    ['skole', 'skole', 0],
    ['kake', 'gake', 0.4],
    ['bær', 'ber', 0.4],
    ['skole', 'skolen', 1],
    ['sjole', 'skole', 1],
    ['øl', 'yl', 0.4],
  ])('(%s, %s) = %d', (a, b, d) => {
    expect(weightedDistance(a, b)).toBeCloseTo(d, 10);
  });
});
