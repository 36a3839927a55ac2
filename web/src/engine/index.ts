// The page's own dictionary engine, used in browser mode and whenever a native lexicon
// command fails. The default instance is built once, when the page's code loads, over the
// embedded lexicon; `createEngine` builds one over other data (tests, small fixtures).

import { BILINGUAL_ENTRIES, EMBEDDED_LEXICON } from './data';
import { createEngine } from './createEngine';

export { createEngine, NYNORSK_PARALLELS } from './createEngine';
export type { Engine } from './createEngine';
export { phoneticKey, phoneticKeys, weightedDistance } from './phonetic';
export { scrubPersonalData } from './scrub';
export {
  BILINGUAL_ENTRIES,
  COMPACT_ROWS,
  EMBEDDED_LEXICON,
  LEXICON_FIGURES,
  LEXICON_SOURCES,
  RICH_ENTRIES,
  compactRowToEntry,
  normWord,
} from './data';
export type { LexiconFigures, LexiconSource } from './data';
export type { CompactRow, EmbeddedEntry, EngineData, InflectionPair } from './model';

/** The engine over the embedded lexicon (both windows build it at load). */
export const engine = createEngine({ lexicon: EMBEDDED_LEXICON, bilingual: BILINGUAL_ENTRIES });

/** At most 6 suggestions for a query; filter "all", "nob" or "nno". */
export const predictLocal = engine.predictLocal;
/** The entry of a word, or null; language "nno" prefers Nynorsk, anything else Bokmål. */
export const lookupLocal = engine.lookupLocal;
/** At most 16 bilingual records for a query and target language ("all" or "no" for every language). */
export const lookupBilingualLocal = engine.lookupBilingualLocal;
/** At most 12 full-text hits, translations first. */
export const searchFulltextLocal = engine.searchFulltextLocal;
/** At most 4 Bokmål/Nynorsk cross references of a word. */
export const crossReferences = engine.crossReferences;
