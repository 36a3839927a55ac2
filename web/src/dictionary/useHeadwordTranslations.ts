// The translations a dictionary card shows: those of its own headword. The search's rows answer
// what was typed ("har" finds rows of «hard» and «prate» while the card is «ha»); where none of
// them is the headword's, the card asks for the headword's own.

import { useEffect, useMemo, useState } from 'react';
import { lookupBilingual } from '../bridge/commands';
import { foreignSide } from '../lang';
import { readEnabledLanguages } from '../search/MiniEntryCard';
import { isSingleForeign, orderByEnabledLanguages } from '../search/useDictionarySearch';
import type { BilingualEntry } from '../types';

export function rowsOfHeadword(hits: readonly BilingualEntry[], headword: string): BilingualEntry[] {
  const word = headword.toLowerCase();
  return hits.filter((hit) => foreignSide(hit).norwegianWord.toLowerCase() === word);
}

export function useHeadwordTranslations(
  headword: string | null,
  hits: readonly BilingualEntry[],
  activeForeignLang: string,
): BilingualEntry[] {
  const own = useMemo(() => (headword ? rowsOfHeadword(hits, headword) : []), [headword, hits]);
  const [asked, setAsked] = useState<{ word: string; rows: BilingualEntry[] } | null>(null);
  const needed = headword !== null && own.length === 0;

  useEffect(() => {
    if (!needed || headword === null) return;
    let live = true;
    const target = activeForeignLang === 'no' ? 'all' : activeForeignLang;
    void lookupBilingual(headword, target).then((answer) => {
      if (!live) return;
      const rows = rowsOfHeadword(Array.isArray(answer) ? answer : [], headword);
      setAsked({ word: headword, rows: isSingleForeign(activeForeignLang) ? rows : orderByEnabledLanguages(rows, readEnabledLanguages()) });
    });
    return () => {
      live = false;
    };
  }, [needed, headword, activeForeignLang]);

  if (!needed) return own;
  return asked && asked.word === headword ? asked.rows : [];
}
