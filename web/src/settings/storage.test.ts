import { describe, expect, it } from 'vitest';
import {
  DEFAULT_FEATURE_TOGGLES,
  parseAlwaysOnTopFull,
  parseEnabledForeignLangs,
  parseFeatureToggles,
  parseFlagOn,
  parseLanguageFilter,
  parseLayoutMode,
  parseOpenWordRequest,
  parseSpeechRate,
  parseStartupMode,
} from './storage';

describe('stored settings', () => {
  it.each([
    [null, 1],
    ['', 1],
    ['3', 1],
    ['0.49', 1],
    ['0.5', 0.5],
    ['2', 2],
    ['1.35', 1.35],
    ['1,35', 1],
    ['abc', 1],
    ['1.2abc', 1],
  ])('speech rate %j reads as %j', (text, rate) => {
    expect(parseSpeechRate(text)).toBe(rate);
  });

  it.each([
    [null, true],
    ['no', true],
    ['FALSE', true],
    ['true', true],
    ['false', false],
  ])('always on top %j is %j', (text, on) => {
    expect(parseAlwaysOnTopFull(text)).toBe(on);
  });

  it.each([
    [null, false],
    ['TRUE', false],
    ['1', false],
    ['true', true],
  ])('live typing %j is %j', (text, on) => {
    expect(parseFlagOn(text)).toBe(on);
  });

  it.each([
    [null, 'pill'],
    ['logo', 'logo'],
    ['tray', 'tray'],
    ['Full', 'pill'],
  ])('start mode %j reads as %j', (text, mode) => {
    expect(parseStartupMode(text)).toBe(mode);
  });

  it('accepts only known layouts and variant filters', () => {
    expect(parseLayoutMode('micro')).toBe('micro');
    expect(parseLayoutMode('compact')).toBeNull();
    expect(parseLanguageFilter('nno')).toBe('nno');
    expect(parseLanguageFilter('nn')).toBe('all');
  });

  it.each([
    [null, ['en', 'de', 'es', 'fr']],
    ['{broken', ['en', 'de', 'es', 'fr']],
    ['{"en":true}', ['en', 'de', 'es', 'fr']],
    ['[]', []],
    ['["fr","de"]', ['fr', 'de']],
    // Codes become native arguments: unknown ones and repeats are dropped.
    ['["pt","xx","pt",3,"$(rm)"]', ['pt']],
  ])('enabled languages %j read as %j', (text, langs) => {
    expect(parseEnabledForeignLangs(text)).toEqual(langs);
  });

  it('merges stored toggles over the defaults', () => {
    const t = parseFeatureToggles('{"focusMode":true,"showBtnDictation":false,"extra":1}');
    expect(t).toEqual({ ...DEFAULT_FEATURE_TOGGLES, focusMode: true, showBtnDictation: false, extra: 1 });
    for (const broken of ['nope', '[true]', 'null', '5']) {
      expect(parseFeatureToggles(broken)).toEqual(DEFAULT_FEATURE_TOGGLES);
    }
  });

  it.each([
    ['{"word":"skole","lang":"nno","ts":1}', { word: 'skole', lang: 'nno', ts: 1 }],
    ['{"word":"skole"}', { word: 'skole', lang: 'all', ts: null }],
    ['{"word":"skole","lang":"klingon"}', { word: 'skole', lang: 'all', ts: null }],
    ['{"lang":"nob"}', null],
    ['{"word":"  "}', null],
    ['not json', null],
    ['', null],
  ])('open-word request %j', (text, request) => {
    expect(parseOpenWordRequest(text)).toEqual(request);
  });
});
