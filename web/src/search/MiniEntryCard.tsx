// The small entry card that the suggestion list (compact layout) and the caret popup open for one
// word: heading with syllables and badge, two definition lines, the short inflection row, up to
// four translations and the two ways on (insert, open in the full dictionary). It looks the word
// up itself; personal words are not consulted here.

import { useEffect, useState, type MouseEvent } from 'react';
import { BookOpen, Volume2, X } from 'lucide-react';
import { lookupBilingual, lookupWord, speakText } from '../bridge/commands';
import { definitionLines, firstVariant, FormButtons, LangText, WordClassBadge } from '../dictionary/parts';
import { displayInflections, foreignSide, languageName, splitSyllablesCompound } from '../lang';
import { KEYS, parseEnabledForeignLangs, readStored } from '../settings/storage';
import { LanguageFlag } from '../toolbar/LanguageFlag';

import type { BilingualEntry, LexiconEntry } from '../types';
import { orderByEnabledLanguages } from './useDictionarySearch';

/**
 * Rows a window asks the host for beyond its list while this card is open, counted in that
 * window's own rows. Two values, since one card is not the same number of rows in both: the caret
 * popup is 480 px wide with 39 px rows, so the card wraps more there, and the compact toolbar is
 * 860 px wide with 44 px rows.
 */
export const CARD_EXTRA_ROWS = { caretPopup: 6, compactToolbar: 9 } as const;

export const MAX_CARD_TRANSLATIONS = 4;

/** The enabled foreign languages as stored, or the defaults. */
export const readEnabledLanguages = (): string[] => parseEnabledForeignLangs(readStored(KEYS.enabledLangs));

/** The stored speech rate as a number; 1 when absent, zero or not a number. */
export function readCardSpeechRate(): number {
  const rate = Number(readStored(KEYS.speechRate) ?? '');
  return Number.isFinite(rate) && rate !== 0 ? rate : 1;
}

/** The translations of enabled languages, in the user's order, at most four. */
export function cardTranslations(hits: readonly BilingualEntry[], enabled: readonly string[]): BilingualEntry[] {
  return orderByEnabledLanguages(hits, enabled).slice(0, MAX_CARD_TRANSLATIONS);
}

interface MiniEntryCardProps {
  word: string;
  language?: string;
  fallbackDefinition?: string;
  onInsertWord(word: string): void;
  onOpenInFullDictionary(word: string, language: string): void;
  onClose(): void;
}

export function MiniEntryCard({
  word,
  language,
  fallbackDefinition = '',
  onInsertWord,
  onOpenInFullDictionary,
  onClose,
}: MiniEntryCardProps) {
  const [entry, setEntry] = useState<LexiconEntry | null>(null);
  const [translations, setTranslations] = useState<BilingualEntry[]>([]);

  useEffect(() => {
    let live = true;
    setEntry(null);
    setTranslations([]);
    const enabled = readEnabledLanguages();
    void lookupWord(word, language || 'all').then((found) => {
      if (live) setEntry(found);
    });
    void lookupBilingual(word, 'all').then((hits) => {
      if (live) setTranslations(cardTranslations(Array.isArray(hits) ? hits : [], enabled));
    });
    return () => {
      live = false;
    };
  }, [word, language]);

  const shownWord = entry?.word ?? word;
  const division = splitSyllablesCompound(shownWord).split('·');
  const lines = definitionLines(entry ? entry.definition : fallbackDefinition).slice(0, 2);
  const forms = entry ? displayInflections(entry) : [];
  const speak = (text: string, lang: string) => void speakText(text, readCardSpeechRate(), lang);

  // Presses inside the card must not take the focus from the search box.
  const keep = (e: MouseEvent) => {
    e.preventDefault();
    e.stopPropagation();
  };
  const stop = (e: MouseEvent) => e.stopPropagation();
  const small = 'rounded-md border border-border-subtle px-1.5 py-0.5 text-xs hover:bg-surface-elevated';

  return (
    <section
      aria-label={`Mini-ordkort for ${word}`}
      onMouseDown={keep}
      onClick={stop}
      className="mt-1 rounded-lg border border-border-subtle bg-surface-canvas p-2 text-sm text-text-primary"
    >
      <div className="flex flex-wrap items-center gap-2">
        <BookOpen size={16} aria-hidden className="text-brand" />
        <strong className="text-base">{shownWord}</strong>
        {division.length > 1 && <span className="text-xs text-text-secondary">{division.join(' · ')}</span>}
        {entry && (
          <WordClassBadge wordClass={entry.wordClass}>
            {`${entry.language === 'nno' ? 'NN' : 'BM'} • ${entry.wordClass}`}
          </WordClassBadge>
        )}
        <div className="ml-auto flex items-center gap-1">
          <button
            type="button"
            onClick={() => speak([`${shownWord}. `, lines.join('. ')].join(''), 'no')}
            className={`${small} inline-flex items-center gap-1 font-semibold`}
          >
            <Volume2 size={13} aria-hidden />
            Les forklaring
          </button>
          <button
            type="button"
            aria-label="Lukk mini-ordkort"
            onClick={onClose}
            className="rounded-md p-0.5 text-text-secondary hover:bg-surface-elevated"
          >
            <X size={14} aria-hidden />
          </button>
        </div>
      </div>
      {lines.length > 0 && (
        <ol className="mt-1 text-sm text-text-secondary">
          {lines.map((line, i) => (
            <li key={i}>{lines.length > 1 ? `${i + 1}. ${line}` : line}</li>
          ))}
        </ol>
      )}
      {forms.length > 0 && (
        <div className="mt-1 flex flex-wrap items-center gap-1 text-xs">
          <span className="font-semibold">Bøyning:</span>
          <FormButtons forms={forms} title={(f) => `Hør «${f}»`} onSpeak={(f) => speak(f, 'no')} buttonClass={small} />
        </div>
      )}
      {translations.length > 0 && (
        <div className="mt-1 flex flex-wrap gap-1">
          {translations.map((hit, i) => {
            const side = foreignSide(hit);
            return (
              <button
                key={i}
                type="button"
                title={`Hør «${side.foreignWord}» på ${languageName(side.langCode)}`}
                onClick={() => speak(firstVariant(side.foreignWord), side.langCode)}
                className={`${small} inline-flex items-center gap-1`}
              >
                <LanguageFlag code={side.langCode} width={16} height={11} />
                <LangText code={side.langCode}>{side.foreignWord}</LangText>
                <Volume2 size={12} aria-hidden />
              </button>
            );
          })}
        </div>
      )}
      <div className="mt-2 flex gap-2">
        <button
          type="button"
          onClick={() => onInsertWord(word)}
          className="rounded-md border border-border-subtle px-2 py-0.5 text-xs font-semibold"
        >
          {`Sett inn «${word}»`}
        </button>
        <button
          type="button"
          onClick={() => onOpenInFullDictionary(entry?.word ?? word, entry?.language ?? language ?? 'all')}
          className="rounded-md bg-brand px-2 py-0.5 text-xs font-semibold text-white"
        >
          Åpne i full ordbok
        </button>
      </div>
    </section>
  );
}
