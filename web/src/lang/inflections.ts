// The short inflection row of the entry views and the Norwegian names of inflection tags.

import type { InflectionItem } from '../types';
import { isVerbalWordClass } from './wordClass';

/** Norwegian names of the inflection tags; a tag not listed is shown as it is. */
export const INFLECTION_TAG_LABELS: Readonly<Record<string, string>> = {
  inf: 'Infinitiv (grunnform)',
  pres: 'Presens (nåtid)',
  pret: 'Preteritum (fortid)',
  perf: 'Perfektum partisipp',
  imp: 'Imperativ (bydeform)',
  ent_ubest: 'Entall ubestemt',
  ent_best: 'Entall bestemt',
  fl_ubest: 'Flertall ubestemt',
  fl_best: 'Flertall bestemt',
  gen: 'Genitiv (eieform)',
  pos_m_f: 'Positiv (hankjønn/hunkjønn)',
  pos_n: 'Positiv (intetkjønn)',
  pos_fl: 'Positiv (flertall / bestemt)',
  komp: 'Komparativ (gradbøyning)',
  sup: 'Superlativ (høyeste grad)',
  subj: 'Subjektsform',
  obj: 'Objektsform',
  grunnform: 'Grunnform',
};

/** The label of a tag, or the tag itself when the table has none. */
export function inflectionTagLabel(tag: string): string {
  return Object.hasOwn(INFLECTION_TAG_LABELS, tag) ? INFLECTION_TAG_LABELS[tag] : tag;
}

/** What `displayInflections` reads of an entry. */
export interface InflectedEntry {
  language: string;
  wordClass: string;
  gender: string | null;
  inflections: readonly InflectionItem[];
}

function articleFor(gender: string, nynorsk: boolean): string {
  const g = gender.toLowerCase();
  if (g.startsWith('n') || g.includes('intet')) return nynorsk ? 'eit ' : 'et ';
  if (g.startsWith('f') || g.includes('hun') || g.includes('ho')) return 'ei ';
  if (g.startsWith('m') || g.includes('han')) return nynorsk ? 'ein ' : 'en ';
  return '';
}

/**
 * Up to 4 display forms: the first variant of each form, nouns with their article on the
 * indefinite singular (and the first form), verbs with "å" on the infinitive (and the first
 * form) and "har" on the perfect participle. "bil" → "en bil", "bilen", "biler", "bilene".
 */
export function displayInflections(entry: InflectedEntry): string[] {
  const article = articleFor(entry.gender ?? '', entry.language === 'nno');
  const wordClass = (entry.wordClass ?? '').toLowerCase();
  const noun = wordClass.includes('substantiv');
  const verbal = isVerbalWordClass(wordClass);
  return entry.inflections.slice(0, 4).map(({ form, tag }, i) => {
    const shown = form.split('/')[0].trim();
    if (noun && (tag === 'ent_ubest' || i === 0)) {
      return article === '' || shown.startsWith(article) ? shown : article + shown;
    }
    if (!noun && verbal) {
      if ((tag === 'inf' || i === 0) && !shown.startsWith('å ')) return 'å ' + shown;
      if (tag === 'perf' && !shown.startsWith('har ')) return 'har ' + shown;
    }
    return shown;
  });
}
