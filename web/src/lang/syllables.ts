// Syllable division for the "·" badges: a rule-based split that is good enough to help reading,
// not a hyphenation dictionary.

export const VOWELS: readonly string[] = ['a', 'e', 'i', 'o', 'u', 'y', 'æ', 'ø', 'å'];
export const DIPHTHONGS: readonly string[] = ['ei', 'øy', 'au', 'ai', 'oi'];
export const ONSET_CLUSTERS: readonly string[] = [
  'skj', 'kj', 'sj', 'ng', 'hv', 'kv', 'tv', 'sv', 'st', 'sp', 'sk', 'tr', 'pr', 'kr', 'br', 'dr', 'fr', 'gr', 'kl', 'pl', 'bl', 'fl',
];
/** Tried in this order. */
export const COMPOUND_PREFIXES: readonly string[] = [
  'under', 'mellom', 'etter', 'over', 'gjen', 'for', 'mis', 'sam', 'opp', 'inn', 'til', 'mot', 'med', 'ut', 'av', 'på', 'be',
];
/** Tried in this order. */
export const COMPOUND_SUFFIXES: readonly string[] = [
  'messig', 'aktig', 'else', 'ning', 'sjon', 'skap', 'logi', 'krati', 'het', 'løs', 'laus', 'full', 'bar', 'lig',
];

/** Divides one part (lower case) with "·": "skole" → "sko·le", "fabrikk" → "fa·brikk". */
export function splitSyllables(text: string): string {
  const ch = Array.from(text);
  if (ch.length <= 3) return text;
  const isDiphthong = (i: number) => i + 1 < ch.length && DIPHTHONGS.includes(ch[i] + ch[i + 1]);
  const nuclei: number[] = [];
  ch.forEach((c, i) => {
    if (VOWELS.includes(c) && !(i > 0 && DIPHTHONGS.includes(ch[i - 1] + c))) nuclei.push(i);
  });
  if (nuclei.length <= 1) return text;
  const breaks = new Set<number>();
  for (let n = 0; n + 1 < nuclei.length; n++) {
    let m = nuclei[n];
    const g = nuclei[n + 1];
    if (isDiphthong(m)) m++;
    const c = g - m - 1;
    const before = (k: number) => ch.slice(g - k, g).join('');
    let at: number;
    if (c <= 0) at = g;
    else if (c === 1) at = g - 1;
    else if (ch[g - 1] === ch[g - 2]) at = g - 1;
    else if (c >= 3 && ONSET_CLUSTERS.includes(before(3))) at = g - 3;
    else if (ONSET_CLUSTERS.includes(before(2))) at = g - 2;
    else at = g - 1;
    breaks.add(at);
  }
  let out = '';
  ch.forEach((c, i) => {
    if (breaks.has(i) && i !== 0 && i !== ch.length - 1) out += '·';
    out += c;
  });
  return out;
}

/**
 * Divides a word with "·", splitting off a known prefix and suffix first (the suffix stays
 * whole): "mellomrom" → "mel·lom·rom", "vennskap" → "venn·skap". Words of at most 3 letters and
 * words with white space, "-", "·" or "/" come back unchanged.
 */
export function splitSyllablesCompound(word: string): string {
  const t = word.trim().toLowerCase();
  if (Array.from(t).length <= 3 || /[\s\-·/]/.test(t)) return word;
  let rest = t;
  let prefix = '';
  let suffix = '';
  const p = COMPOUND_PREFIXES.find((x) => rest.startsWith(x) && Array.from(rest).length - Array.from(x).length >= 3);
  if (p) {
    prefix = p;
    rest = rest.slice(p.length);
  }
  const s = COMPOUND_SUFFIXES.find((x) => rest.endsWith(x) && Array.from(rest).length - Array.from(x).length >= 3);
  if (s) {
    suffix = s;
    rest = rest.slice(0, rest.length - s.length);
  }
  return [prefix && splitSyllables(prefix), splitSyllables(rest), suffix].filter((x) => x !== '').join('·');
}
