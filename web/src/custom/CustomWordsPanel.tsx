// The editor of personal words: add a word with a short explanation, hear or delete stored ones.
// It works in exam mode too; only the words' use in searches stops then.

import { useState, type FormEvent } from 'react';
import { BookMarked, Lock, ShieldCheck, Trash2 } from 'lucide-react';
import { SpeakButton } from '../dictionary/parts';
import { CustomWordStoreError, deleteCustomWord, loadCustomWords, saveCustomWord, type CustomWord } from './customWords';

export interface CustomWordsPanelProps {
  examActive: boolean;
  onSpeak(text: string, language: string): void;
  /** Called after every change, so open searches run again. */
  onChanged(): void;
}

export function CustomWordsPanel({ examActive, onSpeak, onChanged }: CustomWordsPanelProps) {
  const [words, setWords] = useState<CustomWord[]>(loadCustomWords);
  const [word, setWord] = useState('');
  const [language, setLanguage] = useState('nob');
  const [wordClass, setWordClass] = useState('fagbegrep');
  const [definition, setDefinition] = useState('');
  const [error, setError] = useState<string | null>(null);

  const change = (act: () => CustomWord[]): boolean => {
    try {
      setWords(act());
      setError(null);
      onChanged();
      return true;
    } catch (err) {
      setError(err instanceof CustomWordStoreError ? err.message : 'Kunne ikke lagre ordet.');
      return false;
    }
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (word.trim() === '' || definition.trim() === '') return;
    if (change(() => saveCustomWord({ word, language, wordClass, definition }))) {
      setWord('');
      setDefinition('');
    }
  };

  const field = 'rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1.5 text-sm text-text-primary';

  return (
    <section aria-label="Egendefinerte ord" className="flex flex-col gap-3 rounded-2xl border border-border-subtle bg-surface-card p-4">
      <header className="flex flex-wrap items-center gap-2">
        <BookMarked size={18} aria-hidden className="text-brand" />
        <h3 className="font-bold">Egendefinerte ord (Fagbegreper og egne gloser)</h3>
        {examActive ? (
          <span className="ml-auto inline-flex items-center gap-1 rounded-md border border-phonetic-border bg-phonetic-bg px-2 py-0.5 text-xs font-semibold text-phonetic-text">
            <Lock size={13} aria-hidden />
            Skjult i søk under Eksamensmodus
          </span>
        ) : (
          <span className="ml-auto inline-flex items-center gap-1 rounded-md border border-brand px-2 py-0.5 text-xs font-semibold text-brand">
            <ShieldCheck size={13} aria-hidden />
            {`Aktiv i søk (${words.length} lagret • PII-vasket)`}
          </span>
        )}
      </header>
      <p className="text-sm text-text-secondary">
        Legg inn egne faguttrykk eller huskeregler for skolehverdagen. Eventuelle personopplysninger (fødselsnr./e-post/tlf) sladdes
        automatisk, og egne ord låses ute når Eksamenslås (SEB / Vakt-PIN) er aktiv.
      </p>
      <form onSubmit={submit} className="flex flex-col gap-2 md:flex-row md:items-center">
        <input
          aria-label="Nytt oppslagsord"
          placeholder="Oppslagsord (f.eks. fotosyntese)"
          value={word}
          onChange={(e) => setWord(e.target.value)}
          className={`${field} md:w-48`}
        />
        <select aria-label="Målform for eget ord" value={language} onChange={(e) => setLanguage(e.target.value)} className={field}>
          <option value="nob">Bokmål (BM)</option>
          <option value="nno">Nynorsk (NN)</option>
        </select>
        <select aria-label="Ordklasse for eget ord" value={wordClass} onChange={(e) => setWordClass(e.target.value)} className={field}>
          <option value="fagbegrep">Fagbegrep</option>
          <option value="substantiv">Substantiv</option>
          <option value="verb">Verb</option>
          <option value="adjektiv">Adjektiv</option>
        </select>
        <input
          aria-label="Forklaring på eget ord"
          placeholder="Kort forklaring eller huskeregel..."
          value={definition}
          onChange={(e) => setDefinition(e.target.value)}
          className={`${field} min-w-0 flex-1`}
        />
        <button type="submit" className="rounded-lg bg-brand px-3 py-1.5 text-sm font-semibold text-white">
          Legg til ord
        </button>
      </form>
      {error && (
        <p role="alert" className="rounded-lg border border-phonetic-border bg-phonetic-bg px-3 py-2 text-sm font-semibold text-phonetic-text">
          {error}
        </p>
      )}
      {words.length > 0 && (
        <ul aria-label="Lagrede egne ord" className="grid max-h-[112px] gap-1 overflow-y-auto md:grid-cols-2">
          {words.map((w) => (
            <li key={w.id} className="flex items-center gap-1 rounded-lg border border-border-subtle bg-surface-canvas px-2 py-1 text-sm">
              <span className="min-w-0 flex-1 truncate">
                <strong>{w.word}</strong>
                {` ${w.language === 'nno' ? '(NN)' : '(BM)'}: ${w.definition}`}
              </span>
              <SpeakButton label={`Les opp ${w.word}`} onSpeak={() => onSpeak(`${w.word}. ${w.definition}`, 'no')} size={13} />
              <button
                type="button"
                aria-label={`Slett ${w.word}`}
                onClick={() => change(() => deleteCustomWord(w.id))}
                className="inline-flex shrink-0 items-center justify-center rounded-md border border-border-subtle p-1 hover:bg-surface-elevated"
              >
                <Trash2 size={13} aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
