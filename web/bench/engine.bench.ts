// The offline engine over the embedded lexicon: the index build the page does at load, and
// predictLocal per call for typed words, prefixes and misspellings.
// Prints: engine_build_ms=<n> predict_local_median_ms=<n>
import { expect, it } from 'vitest';
import { compactRowToEntry, createEngine } from '../src/engine';
import { BILINGUAL_ENTRIES, COMPACT_ROWS, RICH_ENTRIES } from '../src/engine/embedded';

const QUERIES = [
  'sjole', 'skole', 'sk', 'kjære', 'jøre', 'hvor', 'og', 'å', 'nysgjerig', 'tannbørste', 'springe',
  'lese', 'skrive', 'forstå', 'venn', 'hus', 'bil', 'gå', 'være', 'ikke', 'mye', 'noen', 'kjøre',
  'vanskelig', 'egentlig', 'kansje', 'sjelden', 'hjelpe', 'gjøre', 'ansvar', 'matte', 'fotbal',
  'dessverre', 'interesant', 'familie', 'kj', 'b', 'spør', 'bestemt', 'plutselig',
];

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

it('measures the engine', () => {
  const builds: number[] = [];
  let engine = createEngine({ lexicon: [], bilingual: [] });
  for (let run = 0; run < 7; run++) {
    const t0 = performance.now();
    const lexicon = [...RICH_ENTRIES, ...COMPACT_ROWS.map(compactRowToEntry)];
    engine = createEngine({ lexicon, bilingual: BILINGUAL_ENTRIES });
    builds.push(performance.now() - t0);
  }
  for (const q of QUERIES) engine.predictLocal(q, 'all');
  const calls: number[] = [];
  for (let round = 0; round < 10; round++) {
    for (const q of QUERIES) {
      const t0 = performance.now();
      engine.predictLocal(q, 'all');
      calls.push(performance.now() - t0);
    }
  }
  // The page builds once, cold: the first run is the figure; later runs only show the spread.
  const build = builds[0];
  const predict = median(calls);
  console.log(`engine_build_ms=${build.toFixed(2)} predict_local_median_ms=${predict.toFixed(3)}`);
  console.log(`(later builds: median ${median(builds.slice(1)).toFixed(2)} ms)`);
  expect(engine.lexicon.length).toBe(RICH_ENTRIES.length + COMPACT_ROWS.length);
});
