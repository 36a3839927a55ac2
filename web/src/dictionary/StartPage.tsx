// What the dictionary shows before anything is found: example searches that show off the sound
// search, and three short tips.

import { Sparkles } from 'lucide-react';

export const EXAMPLE_QUERIES: readonly { query: string; target: string; description: string }[] = [
  { query: 'sjole', target: 'kjole / skole', description: 'Lydlikhet (sj / kj / sk)' },
  { query: 'jøre', target: 'gjøre', description: 'Stum g foran j' },
  { query: 'nysjerig', target: 'nysgjerrig', description: 'Dobbel konsonant og skj-lyd' },
  { query: 'skole', target: 'skole', description: 'Substantiv og bøyning' },
  { query: 'forstå', target: 'forstå', description: 'Sterkt verb og oversettelse' },
];

export function StartPage({ onSetQuery }: { onSetQuery(text: string): void }) {
  const tip = 'rounded-xl border border-border-subtle bg-surface-canvas p-3 text-sm';
  return (
    <div className="flex flex-col gap-4">
      <span className="inline-flex w-fit items-center gap-1 rounded-full border border-phonetic-border bg-phonetic-bg px-2 py-0.5 text-xs font-semibold text-phonetic-text">
        <Sparkles size={14} aria-hidden />
        Prøv lydsøk og oppslag direkte
      </span>
      <h3 className="text-xl font-bold">Skriv et ord slik du hører det, eller klikk på et eksempel under:</h3>
      <p className="text-text-secondary">
        Usikker på skrivemåten? Lumora finner riktig ord selv med lydrett stavemåte, stumme bokstaver eller enkel konsonant.
      </p>
      <ul aria-label="Eksempelord å prøve" className="flex flex-wrap gap-2">
        {EXAMPLE_QUERIES.map((e) => (
          <li key={e.query}>
            <button
              type="button"
              title={`Klikk for å søke på «${e.query}» (${e.description})`}
              onClick={() => onSetQuery(e.query)}
              className="flex flex-col items-start rounded-xl border border-border-subtle bg-surface-elevated px-3 py-2 text-left hover:border-brand"
            >
              <span className="font-bold">{`«${e.query}»`}</span>
              <span className="text-xs text-text-secondary">{`→ ${e.target}`}</span>
            </button>
          </li>
        ))}
      </ul>
      <div className="grid gap-3 md:grid-cols-3">
        <div className={tip}>
          <h4 className="font-bold">1. Søk etter lyd</h4>
          <p>
            Skriv ordet slik det høres ut. Ordforslag med merkelappen <strong>Lydtreff</strong> viser treff basert på uttale.
          </p>
        </div>
        <div className={tip}>
          <h4 className="font-bold">2. Få tekst lest høyt</h4>
          <p>Marker tekst i Word, nettleser eller PDF og klikk Les markert på verktøylinjen.</p>
        </div>
        <div className={tip}>
          <h4 className="font-bold">3. Skrivestøtte og språk</h4>
          <p>Slå på Skrivestøtte for ordforslag mens du skriver, eller velg flagg for oversettelse på 18 språk.</p>
        </div>
      </div>
    </div>
  );
}
