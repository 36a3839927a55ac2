// Antonyms: the entry's own, the built-in table, and the u- rule for adjectives.

/** Built-in antonyms of frequent headwords, in the order they are shown. */
export const ANTONYM_TABLE: Readonly<Record<string, readonly string[]>> = {
  god: ['dårlig', 'ond', 'svak'],
  dårlig: ['god', 'bra', 'utmerket'],
  stor: ['liten', 'små'],
  liten: ['stor', 'diger'],
  ny: ['gammel', 'eldre'],
  gammel: ['ny', 'ung'],
  lett: ['vanskelig', 'tung'],
  vanskelig: ['lett', 'enkel'],
  aktiv: ['passiv', 'inaktiv'],
  positiv: ['negativ'],
  konkret: ['abstrakt'],
  inkludere: ['ekskludere', 'utelukke'],
  starte: ['slutte', 'avslutte'],
  åpne: ['lukke', 'stenge'],
  fred: ['krig', 'konflikt'],
  frihet: ['tvang', 'ufrihet'],
  demokrati: ['diktatur', 'enevelde'],
  venn: ['fiende', 'motstander'],
  kunnskap: ['uvitenhet'],
  viktig: ['uviktig', 'ubetydelig'],
  forstå: ['misforstå'],
};

/** What `collectAntonyms` reads of an entry. */
export interface AntonymEntry {
  word: string;
  wordClass?: string | null;
  antonyms?: readonly string[] | null;
}

/**
 * Up to 6 antonyms without repeats: the entry's own, then the table's; when both give none, an
 * adjective of at least 4 letters gets one made with "u" ("glad" → "uglad", "ulykkelig" → "lykkelig").
 */
export function collectAntonyms(entry: AntonymEntry): string[] {
  const w = entry.word.trim().toLowerCase();
  const out: string[] = [];
  const table = Object.hasOwn(ANTONYM_TABLE, w) ? ANTONYM_TABLE[w] : [];
  for (const a of [...(entry.antonyms ?? []), ...table]) if (!out.includes(a)) out.push(a);
  const n = Array.from(w).length;
  if (out.length === 0 && n >= 4 && (entry.wordClass ?? '').toLowerCase().includes('adjektiv')) {
    out.push(w.startsWith('u') && n >= 5 ? w.slice(1) : 'u' + w);
  }
  return out.slice(0, 6);
}
