// Stand-in for the entry card's syllable helper until the dictionary views bring theirs: the
// word unchanged (no division shown).

export function splitSyllablesCompound(word: string): string {
  return word;
}
