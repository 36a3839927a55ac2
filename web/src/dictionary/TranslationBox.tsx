// The box above the entry card for the one active foreign language: the foreign word with its flag,
// transliteration and badge, a button that reads it in that language, the usage note and an example.

import { Volume2 } from 'lucide-react';
import { foreignSide } from '../lang';
import { LanguageFlag } from '../toolbar/LanguageFlag';
import type { BilingualEntry } from '../types';
import { foreignLabel } from './entryTexts';
import { LangText, SpeakButton, WordClassBadge } from './parts';

export function TranslationBox({ hit, onSpeak }: { hit: BilingualEntry; onSpeak(text: string, language: string): void }) {
  const side = foreignSide(hit);
  const label = foreignLabel(side.langCode);
  const example = hit.sourceLang !== 'no' ? hit.exampleSource : hit.exampleTarget;
  return (
    <section aria-label={`Oversettelse til ${label}`} className="rounded-2xl border border-border-subtle bg-surface-elevated p-4">
      <div className="flex flex-wrap items-center gap-3">
        <LanguageFlag code={side.langCode} width={30} height={20} />
        <h3 className="text-2xl font-bold">
          <LangText code={side.langCode}>{side.foreignWord}</LangText>
        </h3>
        {hit.transliteration && <span className="text-text-secondary">{`[${hit.transliteration}]`}</span>}
        <WordClassBadge wordClass={hit.wordClass}>
          {`${label} ↔ Norsk «${side.norwegianWord}» • ${hit.wordClass || 'oppslagsord'}`}
        </WordClassBadge>
        <button
          type="button"
          onClick={() => onSpeak(side.foreignWord, side.langCode)}
          className="ml-auto inline-flex items-center gap-1 rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white"
        >
          <Volume2 size={16} aria-hidden />
          {`Les opp på ${label}`}
        </button>
      </div>
      {hit.usageNote && <p className="mt-2 text-sm text-text-secondary">{hit.usageNote}</p>}
      {example && (
        <p className="mt-2 flex items-center gap-2 italic">
          <LangText code={side.langCode}>{`«${example}»`}</LangText>
          <SpeakButton label={`Les opp eksempel på ${label}`} onSpeak={() => onSpeak(example, side.langCode)} />
        </p>
      )}
    </section>
  );
}
