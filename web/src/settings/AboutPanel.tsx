// The about tab: what version runs (with the update row on the desktop), the user guide and the
// privacy dialog, and the sources of the lexicon. Its figures are this build's, counted from the
// lexicon when the page's data was exported.

import { BookOpen, ChevronRight, ShieldCheck } from 'lucide-react';
import { detectDesktopApp } from '../bridge/native';
import { APP_VERSION } from '../config';
import { LEXICON_FIGURES, LEXICON_SOURCES } from '../engine';
import { sourceLine } from './sourceLine';
import type { UpdateStatus } from '../types';
import { UpdatePanel } from './UpdatePanel';

interface AboutPanelProps {
  updStatus?: UpdateStatus;
  onStatus(status: UpdateStatus): void;
  onOpenHelp?(): void;
  onOpenPrivacy(): void;
}

const count = (n: number) => n.toLocaleString('nb-NO');

export function aboutSentence(figures: typeof LEXICON_FIGURES): string {
  return (
    `Lumora er en 100 % offline-først applikasjon med ${count(figures.headwords)} norske oppslagsord ` +
    `(${count(figures.inflectedForms)} bøyde former) på bokmål og nynorsk, fonologisk stavekontroll, ` +
    `naturlig talesyntese, diktering og tospråklige ordbøker for ${figures.translationLanguages} fremmedspråk.`
  );
}

function BigButton({ icon: Icon, title, text, onClick }: { icon: typeof BookOpen; title: string; text: string; onClick(): void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex items-center gap-3 rounded-xl border-2 border-border-subtle bg-surface-elevated/40 p-4 text-left hover:border-brand"
    >
      <Icon size={26} aria-hidden className="shrink-0 text-brand" />
      <span className="min-w-0 flex-1">
        <span className="block font-semibold">{title}</span>
        <span className="block text-sm text-text-secondary">{text}</span>
      </span>
      <ChevronRight size={18} aria-hidden className="shrink-0 text-text-secondary" />
    </button>
  );
}

export function AboutPanel({ updStatus, onStatus, onOpenHelp, onOpenPrivacy }: AboutPanelProps) {
  const desktop = detectDesktopApp();
  const version = updStatus?.currentVersion ?? APP_VERSION;
  return (
    <div className="flex flex-col gap-4">
      <div>
        <h3 className="text-lg font-bold">Om Lumora og programvareoppdateringer</h3>
        <p className="text-text-secondary">Informasjon om versjon, utvikler, auto-oppdateringer, åpne kilder og veiledning.</p>
      </div>
      <section className="rounded-xl border border-border-subtle bg-surface-elevated/40 p-4">
        <div className="flex items-center gap-3">
          <span className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-brand text-lg font-extrabold text-white">
            LU
          </span>
          <div className="min-w-0">
            <p className="font-bold">Lumora Lese- og Skrivestøtte</p>
            <p className="text-sm text-text-secondary">
              Versjon {version} •{' '}
              {desktop ? 'Skrivebordsapplikasjon for Linux' : 'Progressiv webapp (PWA) for Chromebook og iPad'}
            </p>
          </div>
        </div>
        {desktop && <UpdatePanel updStatus={updStatus} onStatus={onStatus} />}
      </section>
      <p>{aboutSentence(LEXICON_FIGURES)}</p>
      <div className="grid gap-3 md:grid-cols-2">
        {onOpenHelp && (
          <BigButton
            icon={BookOpen}
            title="Åpne full brukerveiledning"
            text="Se oversikt over hurtigtaster, visningsmoduser, bøyningstabeller og eksamenstips."
            onClick={onOpenHelp}
          />
        )}
        <BigButton
          icon={ShieldCheck}
          title="Personvern og Lisenser (GDPR)"
          text="Inspeksjon av databehandling, null telemetri og tredjepartslisenser."
          onClick={onOpenPrivacy}
        />
      </div>
      <section className="rounded-xl border border-border-subtle p-4">
        <h4 className="font-semibold">Offisielle ordbok- og språkkilder:</h4>
        <ul className="mt-2 flex list-disc flex-col gap-1 pl-5 text-sm">
          {LEXICON_SOURCES.map((s) => (
            <li key={s.name}>{sourceLine(s)}</li>
          ))}
        </ul>
      </section>
    </div>
  );
}
