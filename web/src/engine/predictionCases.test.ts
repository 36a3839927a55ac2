// @vitest-environment node
// The prediction cases the native lexicon is held to as well, here over the embedded data:
// frequent words and sound-alike misspellings whose best suggestion both engines must agree on.
import { describe, expect, it } from 'vitest';
import { readSharedCases } from '../test/sharedCases';
import { engine } from './embedded';

interface PredictionCase {
  query: string;
  language: string;
  best: string;
  why: string;
}

const cases = readSharedCases<PredictionCase>('prediction_cases.json');

describe('shared prediction cases', () => {
  it.each(cases.map((c) => [c.query, c] as const))('%s', (_, c) => {
    expect(engine.predictLocal(c.query, c.language)[0]?.word, c.why).toBe(c.best);
  });
});
