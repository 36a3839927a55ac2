// Word-class tests and the badge colours the views give each word class.

/** True when the lower-case class still contains "verb" once every "adverb" is removed. */
export function isVerbalWordClass(wordClass: string | null | undefined): boolean {
  return (wordClass ?? '').toLowerCase().replaceAll('adverb', '').includes('verb');
}

/** CSS colours of a word-class badge (values are `var(--token)` references). */
export interface BadgeStyle {
  background: string;
  borderColor: string;
  color: string;
}

function tokens(name: string): BadgeStyle {
  return { background: `var(--badge-${name}-bg)`, borderColor: `var(--badge-${name}-border)`, color: `var(--badge-${name}-text)` };
}

/**
 * Badge colours of a word class, first rule that fits: noun ("substantiv"/"noun"), verbal,
 * adjective ("adjektiv", "adverb", "adj"), else the neutral raised colours.
 */
export function wordClassBadgeStyle(wordClass: string | null | undefined): BadgeStyle {
  const c = (wordClass ?? '').toLowerCase();
  if (c.includes('substantiv') || c.includes('noun')) return tokens('noun');
  if (isVerbalWordClass(c)) return tokens('verb');
  if (c.includes('adjektiv') || c.includes('adverb') || c.includes('adj')) return tokens('adj');
  return { background: 'var(--surface-elevated)', borderColor: 'var(--border-subtle)', color: 'var(--text-secondary)' };
}
