// The embedded lexicon and the engine over it: a chunk of its own, loaded on first use (see
// index.ts), so a window that never needs the page's own dictionary never parses it. The JSON
// files under data/ are made by the lexicon build's web export
// (tools/lexicon/web-export/export.py) from resources/lumora_seed.db, so the page and the
// program share one source; they are build output and are not kept in the repository.

import type { BilingualEntry } from '../types';
import bilingualJson from './data/bilingual.json';
import lexiconJson from './data/lexicon.json';
import { createEngine } from './createEngine';
import { compactRowToEntry } from './data';
import type { CompactRow, EmbeddedEntry } from './model';

const lexicon = lexiconJson as unknown as { rich: EmbeddedEntry[]; compact: CompactRow[] };

/** The frequent headwords with every field (full written articles, synonyms and notes). */
export const RICH_ENTRIES: readonly EmbeddedEntry[] = lexicon.rich;

/** The other headwords as ten-value rows (see `CompactRow`). */
export const COMPACT_ROWS: readonly CompactRow[] = lexicon.compact;

/** The list the engine searches: the rich entries, then the compact rows in their order. */
export const EMBEDDED_LEXICON: readonly EmbeddedEntry[] = [...RICH_ENTRIES, ...COMPACT_ROWS.map(compactRowToEntry)];

/** Bilingual records; every field is present (empty texts and empty lists where there is nothing). */
export const BILINGUAL_ENTRIES: readonly BilingualEntry[] = bilingualJson as unknown as BilingualEntry[];

/** The engine over the embedded lexicon. */
export const engine = createEngine({ lexicon: EMBEDDED_LEXICON, bilingual: BILINGUAL_ENTRIES });
