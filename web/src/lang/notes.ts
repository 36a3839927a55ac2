// Writing tips and word histories, read from an entry's note or from the built-in table.

import { isVerbalWordClass } from './wordClass';

/** One sentence on the origin of frequent headwords, in plain Bokmål (source words in «»). */
export const ETYMOLOGY_TABLE: Readonly<Record<string, string>> = {
  skole: 'Fra latin «schola», som kommer fra gresk «skholé» – fritid, og senere stedet der man brukte fritiden til å lære.',
  demokrati: 'Fra gresk «dēmokratía», av «dēmos» – folk og «krátos» – makt: at folket styrer.',
  eksamen: 'Fra latin «examen» – prøving, veiing (av «exigere» – å veie nøyaktig).',
  språk: 'Fra middellavtysk «sprake», i slekt med tysk «Sprache» og engelsk «speak».',
  arbeid: 'Fra middellavtysk «arbeit», i slekt med tysk «Arbeit»; før betydde ordet også slit og strev.',
  arbeide: 'Fra middellavtysk «arbeiden», verbet til «arbeit» – arbeid, strev.',
  kunnskap: 'Gjennom dansk «kundskab» fra middellavtysk «kuntschap», av «kunnen» – å kjenne, vite.',
  historie: 'Fra latin «historia», fra gresk «historía» – undersøkelse og fortelling om det man har funnet ut.',
  natur: 'Fra latin «natura», av «nasci» – å bli født.',
  samfunn: 'Fra dansk «samfund», sammensatt av «sam-» – sammen, felles, og «fund», i slekt med «finne».',
  frihet: 'Av «fri» (norrønt «frjáls», «frír») og etterleddet «-het» (fra middellavtysk «-heit»).',
  elev: 'Fra fransk «élève», av verbet «élever» – å løfte opp, oppdra.',
  lærer: 'Av verbet «lære» (norrønt «læra») med endelsen «-er», som betyr den som gjør noe.',
  bok: 'Fra norrønt «bók», i slekt med treet «bøk»; de første skrifttegnene ble kanskje risset i bøketre.',
  ord: 'Fra norrønt «orð», urgermansk «*wurda-» (direkte beslektet med engelsk «word», tysk «Wort» og latin «verbum»).',
  venn: 'Fra norrønt «vinr» – venn, i slekt med tysk «Wonne» – glede.',
  tid: 'Fra norrønt «tíð», i slekt med engelsk «tide» og tysk «Zeit».',
  familie: 'Fra latin «familia» – husstand, alle som bodde i samme hus, også tjenerne.',
  hjerte: 'Fra norrønt «hjarta», i slekt med engelsk «heart», tysk «Herz» og gresk «kardía».',
  fred: 'Fra norrønt «friðr», i slekt med tysk «Friede» og med ordene «fri» og «venn».',
};

/** What the note helpers read of an entry. */
export interface NotedEntry {
  word: string;
  wordClass?: string | null;
  dyslexiaNote?: string | null;
}

function noteParts(note: string | null | undefined): string[] {
  return (note ?? '').split('•').map((p) => p.trim());
}

/** The note's parts except the origin, joined with " • "; null when nothing is left. */
export function writingTips(entry: NotedEntry): string | null {
  const parts = noteParts(entry.dyslexiaNote).filter((p) => p !== '' && !p.startsWith('Opprinnelse:'));
  return parts.length > 0 ? parts.join(' • ') : null;
}

/**
 * The word history: the note's "Opprinnelse:" part (capitalised, with a final full stop), else
 * the built-in table, else a word-formation rule (-logi, -krati, -sjon, -ere, -het, -skap,
 * -else, be-, sam-); null when none applies.
 */
export function collectEtymology(entry: NotedEntry): string | null {
  const origin = noteParts(entry.dyslexiaNote).find((p) => p.startsWith('Opprinnelse:') && p.slice(12).trim() !== '');
  if (origin) {
    const text = origin.slice(12).trim();
    const capital = text.charAt(0).toUpperCase() + text.slice(1);
    return capital.endsWith('.') ? capital : capital + '.';
  }
  const w = entry.word.trim().toLowerCase();
  if (Object.hasOwn(ETYMOLOGY_TABLE, w)) return ETYMOLOGY_TABLE[w];
  const n = Array.from(w).length;
  const stem = (suffix: string) => w.slice(0, w.length - suffix.length);
  if (w.endsWith('logi')) return 'Sammensatt fagord med etterleddet «-logi» (fra gresk «lógos» – ord, lære, vitenskap).';
  if (w.endsWith('krati')) return 'Sammensatt med etterleddet «-krati» (fra gresk «krátos» – makt, styreform).';
  if (w.endsWith('sjon')) return 'Fremmedord lånt via fransk/tysk fra latinske verbalabstrakter på «-tiō / -tiōnem».';
  if (w.endsWith('ere') && isVerbalWordClass(entry.wordClass) && n >= 6) {
    return 'Låneverb med endelsen «-ere» (fra latin via fransk og tysk «-ieren»).';
  }
  if (w.endsWith('het') && n >= 6) {
    return `Dannet av grunnordet «${stem('het')}» og suffikset «-het» (fra middellavtysk «-heit» – tilstand/egenskap).`;
  }
  if (w.endsWith('skap') && n >= 6) {
    return `Dannet av «${stem('skap')}» og etterleddet «-skap» (fra norrønt «-skapr» – tilstand eller fellesskap).`;
  }
  if (w.endsWith('else') && n >= 6) {
    return `Avledet av stammen «${stem('else')}-» med suffikset «-else» (fra middellavtysk).`;
  }
  if (w.startsWith('be') && n >= 6) return 'Dannet med forstavelsen «be-» (fra middellavtysk «be-»), som gjør grunnordet målrettet.';
  if (w.startsWith('sam') && n >= 6) return 'Sammensatt med forleddet «sam-» (fra norrønt «sam-» – «sammen, felles»).';
  return null;
}
