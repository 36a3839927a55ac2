import { useEffect, useRef } from 'react';
import { Check, ChevronDown } from 'lucide-react';
import { FOREIGN_LANGUAGES, foreignLanguage } from '../lang/languages';
import type { LanguageFilter } from '../settings/storage';
import { LanguageFlag } from './LanguageFlag';

export const PICKER_TITLE = 'Velg Bokmål (BM), Nynorsk (NN), Begge (BM+NN) eller fremmedspråk';

const VARIANT_ROWS: readonly { value: LanguageFilter; short: string; text: string }[] = [
  { value: 'all', short: 'BM+NN', text: 'Norsk: Bokmål & Nynorsk (Begge)' },
  { value: 'nob', short: 'BM', text: 'Norsk: Kun Bokmål (BM)' },
  { value: 'nno', short: 'NN', text: 'Norsk: Kun Nynorsk (NN)' },
];

/** The label on the picker button. */
export function pickerShortLabel(activeForeignLang: string, languageFilter: LanguageFilter, compact: boolean): string {
  if (activeForeignLang === 'no') return VARIANT_ROWS.find((r) => r.value === languageFilter)?.short ?? 'BM+NN';
  if (activeForeignLang === 'all') return 'ALLE';
  const lang = foreignLanguage(activeForeignLang);
  if (!lang || compact) return activeForeignLang.toUpperCase();
  return lang.label;
}

interface LanguagePickerProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  compact: boolean;
  languageFilter: LanguageFilter;
  activeForeignLang: string;
  enabledForeignLangs: readonly string[];
  onChooseVariant(filter: LanguageFilter): void;
  onChooseLanguage(code: string): void;
}

export function LanguagePicker({
  open,
  onOpenChange,
  compact,
  languageFilter,
  activeForeignLang,
  enabledForeignLangs,
  onChooseVariant,
  onChooseLanguage,
}: LanguagePickerProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const label = pickerShortLabel(activeForeignLang, languageFilter, compact);
  const flag = activeForeignLang === 'no' ? 'no' : activeForeignLang;
  // Table order, not the user's order.
  const languages = FOREIGN_LANGUAGES.filter((l) => enabledForeignLangs.includes(l.code));

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (rootRef.current && !rootRef.current.contains(e.target as Node)) onOpenChange(false);
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onOpenChange(false);
    };
    document.addEventListener('mousedown', onDown);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onDown);
      document.removeEventListener('keydown', onKey);
    };
  }, [open, onOpenChange]);

  const rowClass =
    'flex w-full items-center gap-2 rounded-lg px-2.5 py-1.5 text-left text-sm leading-snug text-text-primary hover:bg-surface-elevated';
  const mark = (on: boolean) =>
    on ? <Check size={16} className="ml-auto shrink-0 text-brand" aria-hidden /> : <span className="ml-auto w-4 shrink-0" />;

  return (
    <div ref={rootRef} className="relative shrink-0">
      <button
        type="button"
        title={PICKER_TITLE}
        aria-label={`Valgt ordbokspråk: ${label}. Klikk for å velge Bokmål, Nynorsk, Begge eller fremmedspråk`}
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => onOpenChange(!open)}
        className="inline-flex h-9 items-center gap-1.5 whitespace-nowrap rounded-xl border border-border-subtle bg-surface-elevated px-2 text-sm font-semibold text-text-primary"
      >
        <LanguageFlag code={flag} width={18} height={13} />
        <span>{label}</span>
        <ChevronDown size={14} aria-hidden className={`transition-transform ${open ? 'rotate-180' : ''}`} />
      </button>
      {open && (
        <div
          role="listbox"
          aria-label="Ordbokspråk og målform"
          className="absolute left-0 top-full z-50 mt-1 max-h-[320px] w-[288px] overflow-y-auto rounded-xl border border-border-subtle bg-surface-card p-1.5 shadow-xl"
        >
          {VARIANT_ROWS.map((row) => {
            const selected = activeForeignLang === 'no' && languageFilter === row.value;
            return (
              <button
                key={row.value}
                type="button"
                role="option"
                aria-selected={selected}
                className={rowClass}
                onClick={() => {
                  onChooseVariant(row.value);
                  onOpenChange(false);
                }}
              >
                <LanguageFlag code="no" width={18} height={13} />
                <span>{row.text}</span>
                {mark(selected)}
              </button>
            );
          })}
          {languages.length > 0 && <hr className="my-1 border-border-subtle" />}
          {languages.map((lang) => (
            <button
                key={lang.code}
                type="button"
                role="option"
                aria-selected={activeForeignLang === lang.code}
                className={rowClass}
                onClick={() => {
                  onChooseLanguage(lang.code);
                  onOpenChange(false);
                }}
              >
                <LanguageFlag code={lang.code} width={18} height={13} />
                <span>{`Norsk ↔ ${lang.label} (${lang.nativeLabel})`}</span>
                {mark(activeForeignLang === lang.code)}
              </button>
          ))}
          <hr className="my-1 border-border-subtle" />
          <button
            type="button"
            role="option"
            aria-selected={activeForeignLang === 'all'}
            className={rowClass}
            onClick={() => {
              onChooseLanguage('all');
              onOpenChange(false);
            }}
          >
            <LanguageFlag code="all" width={18} height={13} />
            <span>Alle språk (Søk på tvers)</span>
            {mark(activeForeignLang === 'all')}
          </button>
        </div>
      )}
    </div>
  );
}
