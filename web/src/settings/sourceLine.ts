import type { LexiconSource } from '../engine';

/** One source of the lexicon as the credits show it: its name and licence; our own texts in Norwegian. */
export function sourceLine(source: LexiconSource): string {
  if (source.package.startsWith('—') && source.name.startsWith('Lumora')) return 'Lumoras egne tekster (skrevet for Lumora)';
  return `${source.name} (${source.licence})`;
}
