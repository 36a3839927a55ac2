// @vitest-environment node
// The prediction cases the native lexicon is held to as well, here over the embedded data:
// frequent words and sound-alike misspellings whose best suggestion both engines must agree on.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { engine } from './embedded';

interface PredictionCase {
  query: string;
  language: string;
  best: string;
  why: string;
}

const cases = JSON.parse(
  readFileSync(new URL('../../../tests/shared/prediction_cases.json', import.meta.url), 'utf8'),
) as PredictionCase[];

describe('shared prediction cases', () => {
  it('reads the shared table', () => expect(cases.length).toBeGreaterThan(0));

  it.each(cases.map((c) => [c.query, c] as const))('%s', (_, c) => {
    expect(engine.predictLocal(c.query, c.language)[0]?.word, c.why).toBe(c.best);
  });
});
