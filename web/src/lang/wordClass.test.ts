// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isVerbalWordClass, wordClassBadgeStyle } from './wordClass';

describe('isVerbalWordClass', () => {
  it.each([
    ['verb', true],
    ['verb / substantiv', true],
    ['substantiv / verb', true],
    ['Verb (sterkt)', true],
    ['adverb', false],
    ['adverb / substantiv', false],
    ['', false],
    [null, false],
  ])('%j → %s', (c, v) => expect(isVerbalWordClass(c)).toBe(v));
});

describe('wordClassBadgeStyle', () => {
  it.each([
    ['substantiv', 'noun'],
    ['noun', 'noun'],
    ['verb / substantiv', 'noun'],
    ['verb', 'verb'],
    ['adjektiv', 'adj'],
    ['adverb', 'adj'],
    ['Adj.', 'adj'],
    ['pronomen', null],
    [undefined, null],
  ])('%j → %s colours', (c, name) => {
    const style = wordClassBadgeStyle(c);
    if (name === null) {
      expect(style).toEqual({ background: 'var(--surface-elevated)', borderColor: 'var(--border-subtle)', color: 'var(--text-secondary)' });
    } else {
      expect(style).toEqual({ background: `var(--badge-${name}-bg)`, borderColor: `var(--badge-${name}-border)`, color: `var(--badge-${name}-text)` });
    }
  });
});
