// Small pieces the dictionary views share: the word-class badge, the speak button, a foreign
// word marked with its language and writing direction, and the definition lines of an entry.

import type { ReactNode } from 'react';
import { Volume2 } from 'lucide-react';
import { foreignLanguage, wordClassBadgeStyle } from '../lang';

export function WordClassBadge({ wordClass, children, title }: { wordClass: string | null | undefined; children: ReactNode; title?: string }) {
  return (
    <span
      title={title}
      style={wordClassBadgeStyle(wordClass)}
      className="inline-flex shrink-0 items-center rounded-md border px-1.5 py-0.5 text-xs font-semibold"
    >
      {children}
    </span>
  );
}

export function SpeakButton({
  label,
  title,
  onSpeak,
  size = 16,
  className = '',
}: {
  label: string;
  title?: string;
  onSpeak(): void;
  size?: number;
  className?: string;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={title ?? label}
      onClick={onSpeak}
      className={`inline-flex shrink-0 items-center justify-center rounded-md border border-border-subtle p-1 text-text-primary hover:bg-surface-elevated ${className}`}
    >
      <Volume2 size={size} aria-hidden />
    </button>
  );
}

/** Inflection forms as buttons that speak them, with an arrow between neighbours. */
export function FormButtons({
  forms,
  title,
  onSpeak,
  buttonClass,
}: {
  forms: readonly string[];
  title(form: string): string;
  onSpeak(form: string): void;
  buttonClass: string;
}) {
  return (
    <>
      {forms.map((form, i) => (
        <span key={i} className="inline-flex items-center gap-1">
          {i > 0 && (
            <span aria-hidden className="text-text-secondary">
              →
            </span>
          )}
          <button type="button" title={title(form)} onClick={() => onSpeak(form)} className={buttonClass}>
            {form}
          </button>
        </span>
      ))}
    </>
  );
}

/** Language attribute of a text side: Norwegian sides are Bokmål ("nb"). */
export const langAttr = (code: string) => (code === 'no' || code === 'nob' ? 'nb' : code === 'nno' ? 'nn' : code);

/** True when the language is written right to left (Arabic, Persian). */
export const isRtl = (code: string) => foreignLanguage(code)?.rtl === true;

/** A word in its own language, right to left where the language is written so. */
export function LangText({ code, children, className = '' }: { code: string; children: ReactNode; className?: string }) {
  return (
    <span lang={langAttr(code)} dir={isRtl(code) ? 'rtl' : undefined} className={className}>
      {children}
    </span>
  );
}

/**
 * The non-empty, trimmed lines of a definition. The lexicon numbers its lines itself ("1. …");
 * the views number them again, so that leading number is dropped.
 */
export function definitionLines(definition: string | null | undefined): string[] {
  return (definition ?? '')
    .split('\n')
    .map((l) => l.trim().replace(/^\d{1,2}\.\s+/, ''))
    .filter((l) => l !== '');
}

/** The text up to its first "/", trimmed: what is spoken of a word with variants. */
export const firstVariant = (text: string) => text.split('/')[0].trim();

/** "Bokmålsordboka" for Bokmål entries, "Nynorskordboka" otherwise. */
export const dictionaryName = (language: string) => (language === 'nob' ? 'Bokmålsordboka' : 'Nynorskordboka');
