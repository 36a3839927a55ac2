// Inflection and conjugation tables of a translation's foreign word: the record's own rows
// when it has them, else rows made by simple rules per language (German, English, Spanish,
// French), with the plural tables of frequent German nouns.

import type { BilingualEntry } from '../types';
import { isVerbalWordClass } from './wordClass';

/** Plurals of frequent German neuter nouns. */
export const GERMAN_NEUTER_PLURALS: Readonly<Record<string, string>> = {
  Wort: 'die Wörter', Haus: 'die Häuser', Buch: 'die Bücher', Kind: 'die Kinder', Land: 'die Länder',
  Bild: 'die Bilder', Dorf: 'die Dörfer', Glas: 'die Gläser', Fahrrad: 'die Fahrräder', Rad: 'die Räder',
  Blatt: 'die Blätter', Dach: 'die Dächer', Jahr: 'die Jahre', Spiel: 'die Spiele', Tier: 'die Tiere',
  Brot: 'die Brote', Boot: 'die Boote', Ziel: 'die Ziele', Problem: 'die Probleme', Gesetz: 'die Gesetze',
  Gesicht: 'die Gesichter', Licht: 'die Lichter', Lied: 'die Lieder', Kleid: 'die Kleider', Zimmer: 'die Zimmer',
  Fenster: 'die Fenster', Mädchen: 'die Mädchen', Leben: 'die Leben', Wasser: 'die Wasser', Geld: 'die Gelder',
  Auto: 'die Autos', Büro: 'die Büros', Foto: 'die Fotos', Kino: 'die Kinos', Hotel: 'die Hotels',
  Krankenhaus: 'die Krankenhäuser',
};

/** Plurals of frequent German feminine nouns. */
export const GERMAN_FEMININE_PLURALS: Readonly<Record<string, string>> = {
  Schule: 'die Schulen', Frau: 'die Frauen', Zeit: 'die Zeiten', Arbeit: 'die Arbeiten', Stadt: 'die Städte',
  Hand: 'die Hände', Nacht: 'die Nächte', Kraft: 'die Kräfte', Mutter: 'die Mütter', Tochter: 'die Töchter',
  Schwester: 'die Schwestern', Sprache: 'die Sprachen', Frage: 'die Fragen', Straße: 'die Straßen',
  Woche: 'die Wochen', Stunde: 'die Stunden', Seite: 'die Seiten', Tür: 'die Türen', Uhr: 'die Uhren',
};

/** Plurals of frequent German masculine nouns. */
export const GERMAN_MASCULINE_PLURALS: Readonly<Record<string, string>> = {
  Mann: 'die Männer', Vater: 'die Väter', Bruder: 'die Brüder', Sohn: 'die Söhne', Baum: 'die Bäume',
  Zug: 'die Züge', Arzt: 'die Ärzte', Stuhl: 'die Stühle', Tisch: 'die Tische', Tag: 'die Tage', Weg: 'die Wege',
  Freund: 'die Freunde', Hund: 'die Hunde', Fisch: 'die Fische', Beruf: 'die Berufe', Platz: 'die Plätze',
  Kopf: 'die Köpfe', Fuß: 'die Füße', Brief: 'die Briefe', Lehrer: 'die Lehrer', Schüler: 'die Schüler',
  Computer: 'die Computer', Fehler: 'die Fehler',
};

/** One row of a foreign table (the shape of `ForeignConjugationItem`). */
export interface ForeignInflectionRow {
  label: string;
  form: string;
  transliteration?: string | null;
}

/** The table `InflectionView` draws for a translation. */
export interface ForeignInflection {
  headword: string;
  langCode: string;
  wordClass: string;
  rows: ForeignInflectionRow[];
}

/** The foreign language, foreign word and Norwegian word of a record. */
export interface ForeignSide {
  langCode: string;
  foreignWord: string;
  norwegianWord: string;
}

/** When the source is Norwegian ("no") the target is foreign, otherwise the source is. */
export function foreignSide(entry: BilingualEntry): ForeignSide {
  return entry.sourceLang === 'no'
    ? { langCode: entry.targetLang, foreignWord: entry.translation, norwegianWord: entry.sourceWord }
    : { langCode: entry.sourceLang, foreignWord: entry.sourceWord, norwegianWord: entry.translation };
}

const ARTICLE = /^(?:der|die|das|ein|eine|the|a|an|el|la|un|une|le)\s+/i;

function headwordOf(foreignWord: string): string {
  const parts = foreignWord.split('/').map((p) => p.trim()).filter((p) => p !== '');
  let word = foreignWord.trim();
  if (parts.length >= 2) {
    const [a, b] = [parts[0].toLowerCase(), parts[1].toLowerCase()];
    word = ['es', 's', 'e', 'en', 'n'].some((end) => a === b + end) ? parts[1] : parts[0];
  } else if (parts.length === 1) {
    word = parts[0];
  }
  return word.replace(ARTICLE, '').trim();
}

const NOTE_PLURAL = /flertall:\s*(die\s+[A-Za-zÄÖÜäöüß]+)/i;
const NOTE_GENDER = /(hankjønn|hunkjønn|intetkjønn):/i;

function germanGenderFromNote(note: string): 'm' | 'f' | 'n' | null {
  const g = NOTE_GENDER.exec(note)?.[1].toLowerCase();
  return g === 'hankjønn' ? 'm' : g === 'hunkjønn' ? 'f' : g === 'intetkjønn' ? 'n' : null;
}

function german(p: string, wordClass: string, note: string, translit: string | null): ForeignInflection {
  const g0 = p.charAt(0).toUpperCase() + p.slice(1).toLowerCase();
  const isVerb =
    isVerbalWordClass(wordClass) || (p.endsWith('en') && p === p.toLowerCase() && !Object.hasOwn(GERMAN_NEUTER_PLURALS, g0));
  if (isVerb) {
    const s = p.endsWith('en') ? p.slice(0, -2) : p.replace(/n$/, '');
    return {
      headword: p,
      langCode: 'de',
      wordClass: 'verb',
      rows: [
        { label: 'Infinitiv', form: p, transliteration: translit },
        { label: 'Präsens (ich / du / er,sie,es)', form: `ich ${s}e / du ${s}st / er ${s}t` },
        { label: 'Präsens (wir / ihr / sie)', form: `wir ${p} / ihr ${s}t / sie ${p}` },
        { label: 'Präteritum (Fortid)', form: `ich ${s}te / er ${s}te` },
        { label: 'Perfekt', form: `hat ge${s}t` },
      ],
    };
  }
  const g = g0;
  const notePlural = NOTE_PLURAL.exec(note)?.[1] ?? null;
  const ends = (...xs: string[]) => xs.some((x) => g.endsWith(x));
  // A written note names the gender first ("Hunkjønn: die Schule, flertall: die Schulen."); its
  // "die" of the plural must not make a masculine or neuter noun feminine.
  const named = germanGenderFromNote(note);
  const neuter =
    named !== null
      ? named === 'n'
      : Object.hasOwn(GERMAN_NEUTER_PLURALS, g) || wordClass.includes('(n)') || note.includes('das ') || ends('chen', 'lein', 'ment', 'um');
  const feminine =
    !neuter &&
    (named !== null
      ? named === 'f'
      : Object.hasOwn(GERMAN_FEMININE_PLURALS, g) || wordClass.includes('(f)') || note.includes('die ') || ends('e', 'ung', 'heit', 'keit', 'schaft', 'ion'));
  if (neuter) {
    const plural = notePlural ?? GERMAN_NEUTER_PLURALS[g] ?? (ends('er', 'en') ? `die ${g}` : `die ${g}e`);
    const genitive = ends('s', 'z', 'x') ? `des ${g}es` : ends('e', 'er', 'en') ? `des ${g}s` : `des ${g}es`;
    return germanNoun(g, translit, 'das', 'ein', 'substantiv (intetkjønn / neutrum)', `ein ${g} / das ${g}`, `dem ${g} / ${genitive}`, plural);
  }
  if (feminine) {
    const plural = notePlural ?? GERMAN_FEMININE_PLURALS[g] ?? (ends('e') ? `die ${g}n` : `die ${g}en`);
    return germanNoun(g, translit, 'die', 'eine', 'substantiv (hunkjønn / femininum)', `eine ${g} / die ${g}`, `der ${g}`, plural);
  }
  const plural = notePlural ?? GERMAN_MASCULINE_PLURALS[g] ?? (ends('er', 'en') ? `die ${g}` : `die ${g}e`);
  const genitive = ends('s', 'ß', 'z') ? `des ${g}es` : `des ${g}s`;
  return germanNoun(g, translit, 'der', 'ein', 'substantiv (hankjønn / maskulinum)', `einen ${g} / den ${g}`, `dem ${g} / ${genitive}`, plural);
}

function germanNoun(
  g: string,
  translit: string | null,
  article: string,
  indefinite: string,
  wordClass: string,
  accusative: string,
  dativeGenitive: string,
  plural: string,
): ForeignInflection {
  return {
    headword: `${article} ${g}`,
    langCode: 'de',
    wordClass,
    rows: [
      { label: 'Nominativ entall (ubest. / best.)', form: `${indefinite} ${g} / ${article} ${g}`, transliteration: translit },
      { label: 'Akkusativ entall', form: accusative },
      { label: 'Dativ / Genitiv entall', form: dativeGenitive },
      { label: 'Flertall (Plural)', form: plural },
    ],
  };
}

function english(p: string, wordClass: string, translit: string | null): ForeignInflection {
  const plural = /[^aeiou]y$/i.test(p) ? p.slice(0, -1) + 'ies' : p.endsWith('s') ? p + 'es' : p + 's';
  return {
    headword: p,
    langCode: 'en',
    wordClass,
    rows: [
      { label: 'Entall ubestemt / bestemt', form: `a ${p} / the ${p}`, transliteration: translit },
      { label: 'Flertall (Plural)', form: `the ${plural}` },
      { label: 'Eieform (Genitive)', form: `the ${p}'s` },
    ],
  };
}

function romance(p: string, lang: 'es' | 'fr', wordClass: string, translit: string | null): ForeignInflection {
  const feminine = /(?:a|ión|dad)$/.test(p) || (lang === 'fr' && p.endsWith('e'));
  const plural = p.endsWith('s') ? p : /[aeiouáéíóú]$/i.test(p) ? p + 's' : p + 'es';
  const indefinite = feminine ? (lang === 'es' ? 'una' : 'une') : 'un';
  const definite = feminine ? 'la' : lang === 'es' ? 'el' : 'le';
  const pluralArticle = lang === 'fr' ? 'les' : feminine ? 'las' : 'los';
  return {
    headword: p,
    langCode: lang,
    wordClass,
    rows: [
      { label: 'Entall ubestemt', form: `${indefinite} ${p}`, transliteration: translit },
      { label: 'Entall bestemt', form: `${definite} ${p}` },
      { label: 'Flertall (Plural)', form: `${pluralArticle} ${plural}` },
    ],
  };
}

/**
 * The foreign table of a translation: its own conjugation rows when it has any, else the rule
 * rows of its language, else one row "Oppslagsform". Always at least one row.
 */
export function buildForeignInflection(entry: BilingualEntry): ForeignInflection {
  const { langCode, foreignWord } = foreignSide(entry);
  const p = headwordOf(foreignWord);
  const wordClass = entry.wordClass || 'oppslagsord';
  const note = entry.usageNote ?? '';
  const translit = entry.transliteration || null;
  if (entry.conjugations.length > 0) {
    return { headword: p, langCode, wordClass, rows: entry.conjugations.map((c) => ({ ...c })) };
  }
  if (langCode === 'de') return german(p, wordClass, note, translit);
  if (langCode === 'en') return english(p, wordClass, translit);
  if (langCode === 'es' || langCode === 'fr') return romance(p, langCode, wordClass, translit);
  return { headword: p, langCode, wordClass, rows: [{ label: 'Oppslagsform', form: p, transliteration: translit }] };
}
