// The user guide (a layer of its own that Escape leaves open, so a pupil does not lose it by
// accident) and the privacy and licences dialog (a native modal dialog that Escape closes).

import { useEffect, useId, useRef, type MouseEvent, type ReactNode } from 'react';
import {
  BookOpen,
  CircleCheck,
  CircleHelp,
  Globe,
  Keyboard,
  PanelsTopLeft,
  ShieldCheck,
  Volume2,
  X,
  type LucideIcon,
} from 'lucide-react';
import { LEXICON_SOURCES } from '../engine';
import { sourceLine } from '../settings/sourceLine';

function HelpSection({ icon: Icon, heading, children }: { icon: LucideIcon; heading: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-border-subtle bg-surface-elevated/40 p-4">
      <h3 className="flex items-start gap-2 font-bold">
        <Icon size={20} aria-hidden className="mt-0.5 shrink-0 text-brand" />
        {heading}
      </h3>
      <div className="mt-2 text-[0.95em] leading-relaxed">{children}</div>
    </section>
  );
}

const HELP_LANGUAGES = [
  'Engelsk (EN) – Standard',
  'Tysk (DE) – Standard',
  'Spansk (ES) – Standard',
  'Fransk (FR) – Standard',
  'Polsk (PL)',
  'Somali (SO)',
  'Arabisk (AR)',
  'Ukrainsk (UK)',
  'Persisk / Dari (FA)',
  'Vietnamesisk (VI)',
  'Kurdisk (KU)',
  'Tigrinja (TI)',
  'Litauisk (LT)',
  'Russisk (RU)',
  'Tyrkisk (TR)',
  'Thai (TH)',
  'Italiensk (IT)',
  'Portugisisk (PT)',
];

function HelpContent() {
  return (
    <div className="mt-4 flex flex-col gap-3">
      <HelpSection
        icon={PanelsTopLeft}
        heading="1. Fire visningsmoduser (inkl. oppgavelinje/menylinje), Word i fullskjerm og nettbrett"
      >
        <ul className="flex list-disc flex-col gap-1 pl-5">
          <li>
            Ordboka og innstillingene åpner seg rett under verktøylinja, uten ekstra vinduer. Under innstillinger velger
            du hvordan Lumora starter. Standard er verktøylinja på én linje.
          </li>
          <li>
            Den fulle ordbokvisningen med «Fest øverst PÅ/AV» viser hele forklaringer, motsatte ord, faste uttrykk,
            ordhistorie, bøyningstabeller og oversettelser.
          </li>
          <li>Vinduet blir liggende synlig over tekstbehandleren, også når den er i fullskjerm.</li>
          <li>
            Både verktøylinja og forslagsboksen har et håndtak du kan dra i. Forslagene kan flyttes og låses («Låst»),
            eller følge skrivemarkøren. Knappen «Kompakt / Full» bytter mellom en smal forslagsboks (270 px) og full
            visning med forklaringer.
          </li>
          <li>
            På iPad legger du nettappen til på Hjem-skjermen fra Del-menyen i Safari, og bruker den i Split View ved
            siden av Word eller Pages. På Chromebook og Android-nettbrett installerer du den fra Chrome («Installer
            app») og bruker delt skjerm ved siden av Google Docs. Den virker også uten nett.
          </li>
        </ul>
      </HelpSection>
      <HelpSection
        icon={BookOpen}
        heading="2. Fokusmodus, «Oppslagsord vs. All tekst», Trekkspill-liste og Egendefinerte ord"
      >
        <ul className="flex list-disc flex-col gap-1 pl-5">
          <li>
            Fokusmodus (øye-ikonet) gir en rolig leseflate med orddeling (for eksempel «sko · le») og mer luft mellom
            linjene. Lister, søkefiltre og ekstra bokser skjules.
          </li>
          <li>
            «Oppslagsord» søker i ordene selv, med ord som låter likt og bøyde former. «All tekst» søker i hele
            forklaringen, eksemplene og oversettelsene: et søk på «endless» finner «uendelig» og «grenseløs». Gir et
            søk på oppslagsord 0 treff, søker Lumora i all tekst av seg selv.
          </li>
          <li>
            Treffene står i en trekkspill-liste som du åpner og lukker med «[+]» og «[-]». Ordkortet viser også
            samme ord på bokmål og nynorsk.
          </li>
          <li>
            Egne ord legger du til under innstillinger. Personopplysninger blir fjernet automatisk, og egne ord er
            skjult under Safe Exam Browser.
          </li>
          <li>
            Bok-ikonet i forslagslista åpner et lite ordkort. Feilstavinger som låter likt (skj/sj/kj, o↔å, e↔æ,
            dobbel konsonant) blir rettet, og du får huskeregler for ord som ofte blandes: og/å, da/når,
            vært/hvert/vert, their/there/they're, to/too/two og your/you're.
          </li>
        </ul>
      </HelpSection>
      <HelpSection icon={Globe} heading="3. Ordbok på Bokmål, Nynorsk og 18 fremmedspråk begge veier">
        <p>
          Flaggmenyen har bokmål, nynorsk, engelsk, tysk, fransk og spansk fra start. Under innstillinger kan du slå
          på alle de 18 språkene:
        </p>
        <ul className="mt-2 grid grid-cols-1 gap-1 text-sm sm:grid-cols-2 md:grid-cols-3">
          {HELP_LANGUAGES.map((l) => (
            <li key={l} className="rounded-lg bg-surface-card px-2 py-1">
              {l}
            </li>
          ))}
        </ul>
      </HelpSection>
      <HelpSection
        icon={Volume2}
        heading="4. Høytlesning, Diktering (Tale-til-tekst), Matteformler og Lagre som lydfil"
      >
        <ul className="flex list-disc flex-col gap-1 pl-5">
          <li>
            Lumora leser opp teksten du har markert akkurat nå, aldri noe gammelt fra utklippstavlen. Opplesningen
            har norsk setningsmelodi og leser også mattetegn som «x²», «√», «≥», «≤», «≈», «π» og «f(x)».
          </li>
          <li>
            Pause og Stopp blir i verktøylinja mens det leses, uten at vinduet endrer bredde. Under innstillinger
            velger du hvilke knapper som vises.
          </li>
          <li>
            Med mikrofonknappen dikterer du rett inn i programmet der skrivemarkøren står (eller i søkefeltet når det
            er valgt), på bokmål, nynorsk eller fremmedspråket du har valgt. Første gang lastes Nasjonalbibliotekets
            Whisper-modell ned i bakgrunnen (bare én gang). Opptaket slettes med en gang teksten er skrevet.
          </li>
          <li>
            Nedlastingsknappen lagrer teksten som blir lest, som en komprimert «.m4a»-fil (44,1 kHz stereo AAC) i
            mappen Nedlastinger.
          </li>
        </ul>
      </HelpSection>
      <HelpSection icon={Keyboard} heading="5. Tastatursnarveier og Avslutning">
        <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1.5">
          <dt className="font-semibold">Pil opp / ned + Enter</dt>
          <dd>flytter og velger i forslagslista.</dd>
          <dt className="font-semibold">Esc</dt>
          <dd>stopper opplesningen og lukker åpne menyer.</dd>
          <dt className="font-semibold">Ctrl + Q eller menyen i systemfeltet</dt>
          <dd>avslutter Lumora helt. Krysset i verktøylinja skjuler bare programmet i systemfeltet.</dd>
        </dl>
      </HelpSection>
    </div>
  );
}

function PrivacyContent() {
  return (
    <div className="mt-4 flex flex-col gap-4">
      <div className="grid gap-3 md:grid-cols-2">
        <section className="rounded-xl border border-border-subtle bg-surface-elevated/40 p-4">
          <h3 className="flex items-start gap-2 font-bold">
            <CircleCheck size={20} aria-hidden className="mt-0.5 shrink-0 text-[light-dark(#15803d,#4ade80)]" />
            SEB Zero Sandbox Escape, Kun aktiv tekstmarkering & PII-vask:
          </h3>
          <p className="mt-2 text-sm leading-relaxed">
            Lumora leser bare opp tekst som du markerer her og nå. Programmet åpner ingen fildialoger og går ikke ut
            på andre nettsider. Egne ord blir renset for personopplysninger, og de skjules under prøver og eksamen.
          </p>
          <p className="mt-2 text-sm leading-relaxed">
            Mens ordforslag er slått på, følger Lumora tastene du trykker i andre programmer, for å foreslå ord. Bare
            ordet du skriver, holdes i minnet, og bare til du har begynt på et nytt ord. Ingenting av det lagres eller
            sendes noe sted. I passordfelt følger Lumora ingen taster når programmet forteller at feltet er et
            passordfelt. Programmer som ikke forteller det (for eksempel terminaler), kan Lumora ikke skille fra
            vanlig tekst: slå av ordforslag før du skriver et passord der.
          </p>
        </section>
        <section className="rounded-xl border border-border-subtle bg-surface-elevated/40 p-4">
          <h3 className="flex items-start gap-2 font-bold">
            <CircleCheck size={20} aria-hidden className="mt-0.5 shrink-0 text-[light-dark(#15803d,#4ade80)]" />
            100 % flyktig arbeidsminne (RAM) og null telemetri:
          </h3>
          <p className="mt-2 text-sm leading-relaxed">
            Lyd, diktering og søk håndteres bare i minnet mens du bruker dem. Lumora sender ingen bruksdata og leter
            ikke gjennom mappene dine.
          </p>
        </section>
      </div>
      <section>
        <h3 className="font-bold">Kreditering og åpne språkressurser</h3>
        <p className="mt-2 text-sm leading-relaxed">
          Ordboka er bygd av åpne språkdata, ordnet og tilpasset for visning på denne maskinen:
        </p>
        <ul className="mt-1 flex list-disc flex-col gap-1 pl-5 text-sm">
          {LEXICON_SOURCES.map((s) => (
            <li key={s.name}>{sourceLine(s)}</li>
          ))}
        </ul>
        <p className="mt-2 text-sm leading-relaxed">
          Opplesningen bruker talesyntesen espeak-ng (GPL-3.0) og stemmer fra Piper-samlingen (CC0 1.0 / CC BY 4.0 /
          MIT).
        </p>
      </section>
    </div>
  );
}

export function HelpDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const titleId = useId();
  if (!open) return null;
  const onLayer = (e: MouseEvent) => {
    if (e.target === e.currentTarget) onClose();
  };
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      onClick={onLayer}
      className="fixed inset-0 z-[100] flex items-center justify-center bg-black/75 p-4"
    >
      <div className="flex max-h-[90vh] w-full max-w-[768px] flex-col overflow-y-auto rounded-2xl border-2 border-brand bg-surface-card p-5 text-text-primary">
        <header className="flex items-start gap-3">
          <CircleHelp size={24} aria-hidden className="text-brand" />
          <div className="min-w-0 flex-1">
            <h2 id={titleId} className="text-xl font-bold">
              Hjelp og Brukerveiledning for Lumora
            </h2>
            <p className="text-sm text-text-secondary">
              Enkel oversikt over visningsmoduser, 20 språk, ordforklaringer, opplesning og bruk på prøver
            </p>
          </div>
          <button type="button" aria-label="Lukk hjelpemeny" onClick={onClose} className="rounded-lg p-1 hover:bg-surface-elevated">
            <X size={18} aria-hidden />
          </button>
        </header>
        <HelpContent />
        <footer className="mt-5 flex justify-end">
          <button type="button" onClick={onClose} className="rounded-lg bg-brand px-4 py-2 font-semibold text-white">
            Lukk brukerveiledning
          </button>
        </footer>
      </div>
    </div>
  );
}

export function PrivacyDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const ref = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  useEffect(() => {
    const dialog = ref.current;
    if (!dialog || typeof dialog.showModal !== 'function') return;
    if (open && !dialog.open) dialog.showModal();
    if (!open && dialog.open) dialog.close();
  }, [open]);
  // A click on the backdrop reaches the dialog element itself, outside its box.
  const onBackdrop = (e: MouseEvent<HTMLDialogElement>) => {
    if (e.target !== e.currentTarget) return;
    const box = e.currentTarget.getBoundingClientRect();
    const inside = e.clientX >= box.left && e.clientX <= box.right && e.clientY >= box.top && e.clientY <= box.bottom;
    if (!inside) onClose();
  };
  return (
    <dialog
      ref={ref}
      aria-labelledby={titleId}
      onClose={onClose}
      onClick={onBackdrop}
      className="m-auto w-full max-w-[672px] rounded-2xl border-2 border-border-subtle bg-surface-card p-5 text-text-primary"
    >
      <header className="flex items-center gap-3">
        <ShieldCheck size={22} aria-hidden className="text-brand" />
        <h2 id={titleId} className="flex-1 text-xl font-bold">
          Personvern og åpne lisenser
        </h2>
        <button
          type="button"
          aria-label="Lukk personvern og lisenser"
          onClick={onClose}
          className="rounded-lg p-1 hover:bg-surface-elevated"
        >
          <X size={18} aria-hidden />
        </button>
      </header>
      <PrivacyContent />
    </dialog>
  );
}
