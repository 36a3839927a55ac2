// A translation's verb table, folded away until the pupil opens it.

import { useState } from 'react';
import { ChevronDown, ChevronUp, Layers } from 'lucide-react';
import type { ForeignConjugationItem } from '../types';
import { firstVariant, langAttr, SpeakButton } from './parts';

export interface ConjugationTableProps {
  rows: readonly ForeignConjugationItem[];
  /** The verb's language; only Arabic forms are drawn right to left in the table. */
  langCode: string;
  wordClass: string | null;
  onSpeak(text: string, language: string): void;
}

/** True when the word class or a row names the verb strong or irregular. */
export function isStrongVerb(wordClass: string | null, rows: readonly ForeignConjugationItem[]): boolean {
  const strong = (t: string) => t.toLowerCase().includes('sterk') || t.toLowerCase().includes('uregelrett');
  return strong(wordClass ?? '') || rows.some((r) => strong(r.label));
}

export function ConjugationTable({ rows, langCode, wordClass, onSpeak }: ConjugationTableProps) {
  const [open, setOpen] = useState(false);
  if (rows.length === 0) return null;
  return (
    <div className="mt-2">
      <div className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          aria-expanded={open}
          onClick={() => setOpen((o) => !o)}
          className="inline-flex items-center gap-1 rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1 text-sm font-semibold"
        >
          <Layers size={15} aria-hidden />
          {open ? 'Skjul verbbøyning' : 'Vis verbbøyning (Tider & personer)'}
          {open ? <ChevronUp size={15} aria-hidden /> : <ChevronDown size={15} aria-hidden />}
        </button>
        {isStrongVerb(wordClass, rows) && (
          <span className="rounded-md border border-phonetic-border bg-phonetic-bg px-1.5 py-0.5 text-xs font-semibold text-phonetic-text">
            Sterkt / uregelrett verb
          </span>
        )}
      </div>
      {open && (
        <ul className="mt-2 flex flex-col gap-1 text-sm">
          {rows.map((row, i) => (
            <li key={i} className="flex flex-wrap items-center gap-2">
              <span className="text-text-secondary">{`${row.label}:`}</span>
              <span lang={langAttr(langCode)} dir={langCode === 'ar' ? 'rtl' : 'ltr'} className="font-semibold">
                {row.form}
              </span>
              {row.transliteration && <span className="text-text-secondary">{`[${row.transliteration}]`}</span>}
              <SpeakButton
                label={`Uttal ${row.form}`}
                title={`Hør uttale av «${row.form}»`}
                onSpeak={() => onSpeak(firstVariant(row.form), langCode)}
                size={13}
              />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
