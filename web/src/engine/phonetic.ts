// Sound keys and the spelling distance of the page's engine. They are the page's own rules:
// simpler than the native lexicon's, and the embedded data's stored keys are made to match them.

/** Letter pairs that cost little to mix up (each in both orders): o–å, e–æ, a–æ, k–g, ø–y. */
const CHEAP_PAIRS: ReadonlySet<string> = new Set(
  ['oå', 'eæ', 'aæ', 'kg', 'øy'].flatMap(([a, b]) => [a + b, b + a]),
);

/**
 * One sound key of a text that is already in lower case. `alternative` swaps the readings of
 * the initial sj/skj ("SJ" ↔ "XJ") and kj ("XJ" ↔ "SJ") clusters.
 * Examples: "kjære" → "XJERE" (alternative "SJERE"), "kyss" → "XYS".
 */
export function phoneticKey(text: string, alternative: boolean): string {
  let t = text;
  if (t.startsWith('skj')) t = (alternative ? 'XJ' : 'SJ') + t.slice(3);
  else if (t.startsWith('sj')) t = (alternative ? 'XJ' : 'SJ') + t.slice(2);
  else if (t.startsWith('kj')) t = (alternative ? 'SJ' : 'XJ') + t.slice(2);
  else if (t.startsWith('kø') || t.startsWith('ky') || t.startsWith('ki')) t = 'X' + t.slice(1);
  t = t.replaceAll('æ', 'e').replaceAll('ø', 'o').replaceAll('å', 'o').replaceAll('dt', 't');
  let out = '';
  for (const ch of t) if (!out.endsWith(ch)) out += ch;
  return out.toUpperCase();
}

/**
 * The keys a query is compared through, in order and without repeats: the plain key, the
 * alternative key, then the keys of the æ→a and ø→y/u/au spellings. "å" and "og" give "O".
 * Example: "kjøre" → XJORE, SJORE, XJYRE, XJURE, XJAURE.
 */
export function phoneticKeys(query: string): string[] {
  let t = query.trim().toLowerCase();
  if (t === '') return [];
  if (t === 'å' || t === 'og') return ['O'];
  if (t.startsWith('hv')) t = 'v' + t.slice(2);
  else if (t.startsWith('hj')) t = 'j' + t.slice(2);
  const keys: string[] = [];
  const add = (k: string) => {
    if (!keys.includes(k)) keys.push(k);
  };
  add(phoneticKey(t, false));
  add(phoneticKey(t, true));
  if (t.includes('æ')) add(phoneticKey(t.replaceAll('æ', 'a'), false));
  if (t.includes('ø')) {
    for (const v of ['y', 'u', 'au']) add(phoneticKey(t.replaceAll('ø', v), false));
  }
  return keys;
}

let table = new Float64Array(256);

function substitutionCost(a: string, b: string): number {
  if (a === b) return 0;
  return CHEAP_PAIRS.has(a.toLowerCase() + b.toLowerCase()) ? 0.4 : 1;
}

/**
 * Optimal-string-alignment distance from `a` to `b` over characters: insert or delete 1,
 * substitute 1 (0.4 for a cheap pair, 0 for the same character, case-sensitive), swap of two
 * neighbours 0.6. Examples: ("skole", "skoel") 0.6, ("gå", "go") 0.4, ("kjole", "Kjole") 1.
 */
export function weightedDistance(a: string, b: string): number {
  const s = Array.from(a);
  const t = Array.from(b);
  if (s.length === 0) return t.length;
  if (t.length === 0) return s.length;
  const w = t.length + 1;
  const size = (s.length + 1) * w;
  // One table reused across calls: the prediction scan calls this thousands of times per query.
  if (table.length < size) table = new Float64Array(size * 2);
  const d = table;
  for (let i = 0; i <= s.length; i++) d[i * w] = i;
  for (let j = 0; j <= t.length; j++) d[j] = j;
  for (let i = 1; i <= s.length; i++) {
    for (let j = 1; j <= t.length; j++) {
      let best = Math.min(d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + substitutionCost(s[i - 1], t[j - 1]));
      if (i > 1 && j > 1 && s[i - 1] === t[j - 2] && s[i - 2] === t[j - 1]) {
        best = Math.min(best, d[(i - 2) * w + j - 2] + 0.6);
      }
      d[i * w + j] = best;
    }
  }
  return d[s.length * w + t.length];
}
