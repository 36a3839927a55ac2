// What the search box shows and what its speak button reads.

/** The word the speak button reads. */
export function speakButtonWord(speechLang: string, selectedWord: string | null, query: string): string {
  const q = query.trim();
  const selected = (selectedWord ?? '').trim();
  if (speechLang === 'no') {
    if (selected && q && selected.toLowerCase().startsWith(q.toLowerCase())) return selected;
    return q || selected;
  }
  return selected || q;
}

export function searchPlaceholder(compact: boolean, activeForeignLang: string): string {
  if (compact) return 'Søk etter ord eller lyd (f.eks. sjole)...';
  if (activeForeignLang === 'no') return 'Søk etter ord eller lyd (f.eks. sjole, jøre, skole)...';
  return 'Søk begge veier (Norsk ↔ Valgt språk)...';
}
