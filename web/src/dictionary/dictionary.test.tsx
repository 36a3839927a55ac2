import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_FEATURE_TOGGLES, type FeatureToggles } from '../settings/storage';
import { bilingualEntry } from '../test/records';
import type { BilingualEntry, LexiconEntry, PredictionItem } from '../types';
import { AllHitsAccordion, showsAllHits } from './AllHitsAccordion';
import { BilingualList } from './BilingualList';
import { ConjugationTable } from './ConjugationTable';
import { DictionaryView, type DictionaryViewProps } from './DictionaryView';
import type { AppSettings } from '../settings/useAppSettings';
import { fakeSettings, WithSettings } from '../test/fakeSettings';
import { EntryCard } from './EntryCard';
import { InflectionView } from './InflectionView';
import { definitionLines } from './parts';
import { RelatedWordsPanel } from './RelatedWordsPanel';

const toggles = (over: Partial<FeatureToggles> = {}): FeatureToggles => ({ ...DEFAULT_FEATURE_TOGGLES, ...over });

const skole: LexiconEntry = {
  id: 7,
  word: 'skole',
  normWord: 'skole',
  phoneticKey: 'SKOLE',
  language: 'nob',
  wordClass: 'substantiv',
  gender: 'm',
  frequencyRank: 300,
  definition: 'sted for undervisning\n\nundervisningen selv\nbygningen\nskoletiden\nen retning innen kunst',
  examples: ['Jeg går på skolen.', 'Skolen starter i august.', 'Hun liker skolen.', 'Vi har fri fra skolen.', 'Skolen er stor.', 'Han bytter skole.'],
  synonyms: ['lærested'],
  antonyms: [],
  crossRefs: [{ word: 'skule', language: 'nno', note: 'nynorsk' }],
  dyslexiaNote: 'Uttale: [skoːle] • Opprinnelse: latin schola',
  inflections: [
    { form: 'skole', tag: 'ent_ubest' },
    { form: 'skolen', tag: 'ent_best' },
    { form: 'skoler', tag: 'fl_ubest' },
    { form: 'skolene', tag: 'fl_best' },
    { form: 'skoles', tag: 'gen' },
  ],
};

const bi = bilingualEntry;

const noop = () => {};

describe('entry card', () => {
  function card(focusMode: boolean, over: Partial<FeatureToggles> = {}) {
    render(
      <EntryCard
        entry={skole}
        firstHit={bi({})}
        hits={[bi({}), bi({ targetLang: 'de', translation: 'Schule' })]}
        activeForeignLang="no"
        toggles={toggles({ focusMode, ...over })}
        onSpeak={noop}
        onSelectWord={noop}
      />,
    );
  }

  it('shows every section outside focus mode', () => {
    card(false);
    const article = screen.getByRole('article', { name: 'Ordkort for skole' });
    expect(within(article).getAllByRole('listitem')).toHaveLength(5);
    expect(within(article).getByText('Bokmål • substantiv (m.)')).toBeTruthy();
    expect(within(article).getByTitle('Orddeling i stavelser').textContent).toBe('sko · le');
    expect(within(article).getByText('Nynorsk / Sidemål:')).toBeTruthy();
    expect(within(article).getByTitle('nynorsk – Klikk for å slå opp «skule»')).toBeTruthy();
    expect(within(article).getByText('Oversettelse (dine valgte språk)')).toBeTruthy();
    expect(within(article).getByText('Uttale: [skoːle]')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: /^Les opp eksempel:/ })).toHaveLength(6);
    expect(screen.getByText('Synonymer (ord som betyr det samme)')).toBeTruthy();
    expect(screen.getByText('Ordhistorie (Etymologi)')).toBeTruthy();
    expect(screen.getByText(/Rettskriving etter Bokmålsordboka/)).toBeTruthy();
    expect(screen.queryByText(/Fokusmodus er PÅ/)).toBeNull();
  });

  it('in focus mode shows 2 lines and 2 examples, and no cross references, synonyms, related words or credit', () => {
    card(true, { showSyllables: false, showDyslexiaNotes: false });
    expect(screen.getByText(/Fokusmodus er PÅ/)).toBeTruthy();
    const article = screen.getByRole('article', { name: 'Ordkort for skole' });
    expect(within(article).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['1sted for undervisning', '2undervisningen selv']);
    // Focus mode shows syllables and writing tips even with their toggles off.
    expect(within(article).getByTitle('Orddeling i stavelser')).toBeTruthy();
    expect(within(article).getByText('Uttale: [skoːle]')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: /^Les opp eksempel:/ })).toHaveLength(2);
    for (const gone of ['Nynorsk / Sidemål:', 'Synonymer (ord som betyr det samme)', 'Ordhistorie (Etymologi)', 'Motsatt betydning (Antonymer)']) {
      expect(screen.queryByText(gone)).toBeNull();
    }
    expect(screen.queryByText(/Rettskriving etter/)).toBeNull();
  });

  // The card of «ha», as "har" is looked up, given the search's translation rows.
  function haCard(hits: BilingualEntry[]) {
    render(
      <EntryCard
        entry={{ ...skole, word: 'ha', normWord: 'ha', wordClass: 'verb', gender: null, crossRefs: [] }}
        firstHit={null}
        hits={hits}
        activeForeignLang="no"
        toggles={toggles()}
        onSpeak={noop}
        onSelectWord={noop}
      />,
    );
  }

  it("shows only its own headword's translations, not those of what was typed", () => {
    // "har" is looked up as «ha»; the search's translation rows are of «hard» and «prate».
    haCard([
      bi({ sourceWord: 'hard', targetLang: 'de', translation: 'hart' }),
      bi({ sourceWord: 'charlar', sourceLang: 'es', targetLang: 'no', translation: 'prate' }),
      bi({ sourceWord: 'ha', targetLang: 'fr', translation: 'avoir' }),
    ]);
    const article = screen.getByRole('article', { name: 'Ordkort for ha' });
    expect(within(article).getByText('avoir')).toBeTruthy();
    expect(within(article).queryByText('hart')).toBeNull();
    expect(within(article).queryByText('charlar')).toBeNull();
  });

  it("asks for its own headword's translations when the typed word found none of them", async () => {
    haCard([bi({ sourceWord: 'hard', targetLang: 'de', translation: 'hart' })]);
    const article = screen.getByRole('article', { name: 'Ordkort for ha' });
    expect(await within(article).findByText('haben', {}, { timeout: 30000 })).toBeTruthy();
    expect(within(article).queryByText('hart')).toBeNull();
  }, 40000);

  it('with one foreign language shows the translation box instead of the translation row', () => {
    render(
      <EntryCard
        entry={skole}
        firstHit={bi({ targetLang: 'ar', translation: 'مدرسة', transliteration: 'madrasa', exampleTarget: 'أذهب إلى المدرسة' })}
        hits={[]}
        activeForeignLang="ar"
        toggles={toggles()}
        onSpeak={noop}
        onSelectWord={noop}
      />,
    );
    const box = screen.getByRole('region', { name: 'Oversettelse til Arabisk' });
    const heading = within(box).getByRole('heading', { level: 3 });
    expect(heading.querySelector('[dir="rtl"][lang="ar"]')?.textContent).toBe('مدرسة');
    expect(within(box).getByText('Arabisk ↔ Norsk «skole» • substantiv')).toBeTruthy();
    expect(within(box).getByText('[madrasa]')).toBeTruthy();
    expect(within(box).getByRole('button', { name: 'Les opp eksempel på Arabisk' })).toBeTruthy();
    expect(screen.queryByText('Oversettelse (dine valgte språk)')).toBeNull();
  });

  it('draws only the banner and the box without an entry', () => {
    const { container } = render(
      <EntryCard entry={null} firstHit={null} hits={[]} activeForeignLang="no" toggles={toggles()} onSpeak={noop} onSelectWord={noop} />,
    );
    expect(container.textContent).toBe('');
  });

  it('speaks the definition lines it shows and each inflection', () => {
    const select = vi.fn();
    const speak = vi.fn();
    render(
      <EntryCard entry={skole} firstHit={null} hits={[]} activeForeignLang="no" toggles={toggles({ focusMode: true })} onSpeak={speak} onSelectWord={select} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Les opp forklaring' }));
    expect(speak).toHaveBeenCalledWith('skole. sted for undervisning. undervisningen selv', 'no');
    fireEvent.click(screen.getByTitle('Klikk for å høre «en skole»'));
    expect(speak).toHaveBeenLastCalledWith('en skole', 'no');
  });

  it('selects a cross reference with its language', () => {
    const select = vi.fn();
    render(<EntryCard entry={skole} firstHit={null} hits={[]} activeForeignLang="no" toggles={toggles()} onSpeak={noop} onSelectWord={select} />);
    fireEvent.click(screen.getByTitle('nynorsk – Klikk for å slå opp «skule»'));
    expect(select).toHaveBeenCalledWith('skule', 'nno');
  });
});

describe('related words', () => {
  it('draws nothing with all three toggles off', () => {
    const { container } = render(
      <RelatedWordsPanel entry={skole} toggles={toggles({ showAntonyms: false, showIdioms: false, showEtymology: false })} onSpeak={noop} onSelectWord={noop} />,
    );
    expect(container.textContent).toBe('');
  });

  it('makes an antonym for an adjective and selects it', () => {
    const select = vi.fn();
    const glad = { ...skole, word: 'glad', wordClass: 'adjektiv', dyslexiaNote: null };
    render(<RelatedWordsPanel entry={glad} toggles={toggles()} onSpeak={noop} onSelectWord={select} />);
    fireEvent.click(screen.getByRole('button', { name: '≠ uglad' }));
    expect(select).toHaveBeenCalledWith('uglad');
  });

  it('says so when there is no antonym', () => {
    render(<RelatedWordsPanel entry={{ ...skole, word: 'bord' }} toggles={toggles()} onSpeak={noop} onSelectWord={noop} />);
    expect(screen.getByText('Ingen direkte motsetningsord registrert for «bord».')).toBeTruthy();
  });
});

describe('all hits', () => {
  it.each([
    ['ord', 2, 0, false, true],
    ['ord', 1, 1, false, true],
    ['ord', 1, 0, false, false],
    ['  ', 3, 1, false, false],
    ['ord', 3, 1, true, false],
  ])('query %j with %i suggestions and %i bilingual hits (focus %j) shows: %j', (query, s, b, focus, shows) => {
    expect(showsAllHits(query, s, b, focus)).toBe(shows);
  });

  it('opens the first row only, remembers toggles, and marks the selected word', () => {
    const item = (word: string): PredictionItem => ({
      word,
      language: 'nob',
      wordClass: 'substantiv',
      definition: `${word} én\n${word} to`,
      matchReason: 'Lydlikhet',
      score: 1,
    });
    render(
      <AllHitsAccordion
        query=" sjole "
        suggestions={[item('skole'), item('kjole')]}
        bilingualHits={[bi({ exampleSource: 'Jeg går på skolen.' })]}
        selectedWord="Kjole"
        focusMode={false}
        onSelectWord={noop}
        onSpeak={noop}
      />,
    );
    expect(screen.getByText('Alle treff på «sjole» (3 treff på tvers av aktive ordbøker)')).toBeTruthy();
    expect(screen.getByText('1. skole én')).toBeTruthy();
    expect(screen.queryByText('1. kjole én')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Vis detaljer for kjole' }));
    expect(screen.getByText('2. kjole to')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Skjul detaljer for skole' }));
    expect(screen.queryByText('1. skole én')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Vis eksempel for skole' }));
    expect(screen.getByText('Eksempel: «Jeg går på skolen.»')).toBeTruthy();
    const kjoleRow = screen.getByRole('button', { name: 'Skjul detaljer for kjole' }).closest('li')!;
    expect(kjoleRow.className).toContain('border-brand');
  });
});

describe('bilingual tab', () => {
  function list(enabled: string[], hits: BilingualEntry[], active = 'no', over: Partial<FeatureToggles> = {}) {
    const select = vi.fn();
    const settings = vi.fn();
    render(
      <BilingualList
        hits={hits}
        activeForeignLang={active}
        enabledForeignLangs={enabled}
        toggles={toggles(over)}
        onSelectForeignLanguage={select}
        onOpenSettings={settings}
        onSpeak={noop}
      />,
    );
    return { select, settings };
  }

  it('asks for languages when none is enabled, whatever the hits', () => {
    const { settings } = list([], [bi({})]);
    expect(screen.getByText('Du har ikke krysset av noen fremmedspråk i Innstillinger ennå.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Åpne Innstillinger' }));
    expect(settings).toHaveBeenCalled();
    expect(screen.queryByText('school')).toBeNull();
  });

  it('names the enabled languages in table order when nothing is found, with the example words in bold', () => {
    list(['fr', 'ar', 'en'], []);
    const text = screen.getByText(/Ingen direkte treff/);
    expect(text.textContent).toBe(
      'Ingen direkte treff i dine valgte språk (Engelsk, Fransk, Arabisk). Prøv f.eks. hest, skole, lese, skrive, forstå, gå, være, venn, hus eller søk direkte på målspråket.',
    );
    expect(Array.from(text.querySelectorAll('strong')).map((s) => s.textContent)).toEqual(['hest', 'skole', 'lese', 'skrive', 'forstå', 'gå', 'være', 'venn', 'hus']);
  });

  it('writes Persian sides right to left but its verb table left to right, and selects through the chips', () => {
    const persian = bi({
      targetLang: 'fa',
      translation: 'خواندن',
      transliteration: 'khāndan',
      wordClass: 'verb',
      sourceWord: 'lese',
      conjugations: [{ label: 'Nåtid (jeg)', form: 'می‌خوانم', transliteration: 'mikhānam' }],
    });
    const { select } = list(['en', 'fa'], [persian], 'fa');
    expect(screen.getByText('Oversettelse: Norsk ↔ Persisk / Dari (فارسی / دری)')).toBeTruthy();
    expect(screen.getByText('خواندن').getAttribute('dir')).toBe('rtl');
    expect(screen.getByText('lese').getAttribute('dir')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /Vis verbbøyning/ }));
    expect(screen.getByText('می‌خوانم').getAttribute('dir')).toBe('ltr');
    fireEvent.click(screen.getByRole('button', { name: /Alle mine valgte språk \(2\)/ }));
    expect(select).toHaveBeenLastCalledWith('no');
    fireEvent.click(screen.getByRole('button', { name: 'Engelsk' }));
    expect(select).toHaveBeenLastCalledWith('en');
  });

  it('shows the examples only when both are there, and the verb table only with its toggle', () => {
    const rows = [{ label: 'Präsens', form: 'ich lese', transliteration: null }];
    list(['de'], [bi({ targetLang: 'de', translation: 'lesen', exampleTarget: 'Ich lese.', conjugations: rows })], 'no', { showForeignConjugations: false });
    expect(screen.queryByText('«Ich lese.»')).toBeNull();
    expect(screen.queryByRole('button', { name: /verbbøyning/ })).toBeNull();
  });
});

describe('verb table', () => {
  it.each([
    ['verb (sterkt)', 'Presens', true],
    ['verb', 'Preteritum (uregelrett)', true],
    ['verb', 'Presens', false],
  ])('word class %j and row %j is marked strong: %j', (wordClass, label, strong) => {
    render(<ConjugationTable rows={[{ label, form: 'ich bin / du bist', transliteration: null }]} langCode="de" wordClass={wordClass} onSpeak={noop} />);
    expect(screen.queryByText('Sterkt / uregelrett verb') !== null).toBe(strong);
  });

  it('starts closed and speaks a form up to its first slash', () => {
    const speak = vi.fn();
    render(<ConjugationTable rows={[{ label: 'Präsens', form: 'ich bin / du bist', transliteration: null }]} langCode="de" wordClass="verb" onSpeak={speak} />);
    expect(screen.queryByText('ich bin / du bist')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /Vis verbbøyning \(Tider & personer\)/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Uttal ich bin / du bist' }));
    expect(speak).toHaveBeenCalledWith('ich bin', 'de');
    expect(screen.getByRole('button', { name: /Skjul verbbøyning/ })).toBeTruthy();
  });
});

describe('inflection tab', () => {
  it('lists every inflection in the table while the row shows four', () => {
    render(<InflectionView entry={skole} firstHit={null} activeForeignLang="no" onSpeak={noop} />);
    const table = screen.getByRole('table', { name: 'Fullstendig bøyningstabell for «skole»' });
    expect(within(table).getAllByRole('row')).toHaveLength(6);
    expect(within(table).getByText('Flertall bestemt')).toBeTruthy();
    // The genitive row carries its label too.
    expect(within(table).getByText('Genitiv (eieform)')).toBeTruthy();
    expect(screen.getAllByTitle(/^Klikk for å høre/).map((b) => b.textContent)).toEqual(['en skole', 'skolen', 'skoler', 'skolene']);
  });

  it('adds the foreign table of the first translation with one language active', () => {
    const speak = vi.fn();
    const schule = bi({ targetLang: 'de', translation: 'Schule', wordClass: 'substantiv (f)', usageNote: 'Hunkjønn: die Schule, flertall: die Schulen.' });
    render(<InflectionView entry={null} firstHit={schule} activeForeignLang="de" onSpeak={speak} />);
    expect(screen.getByText('Bøyning på Tysk for «die Schule» (substantiv (hunkjønn / femininum))')).toBeTruthy();
    expect(screen.getByText('die Schulen')).toBeTruthy();
    expect(screen.getByRole('columnheader', { name: 'Uttale (DE)' })).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Les opp eine Schule / die Schule' })[0]);
    expect(speak).toHaveBeenCalledWith('eine Schule', 'de');
  });
});

describe('dictionary view', () => {
  function view(over: Partial<DictionaryViewProps> = {}, settingsOver: Partial<AppSettings> = {}) {
    const props: DictionaryViewProps = {
      query: 'sjole',
      searchScope: 'headword',
      onChangeSearchScope: vi.fn(),
      search: { suggestions: [], selectedEntry: null, bilingualHits: [], autoFallbackAllText: false },
      activeTab: 'definition',
      onChangeTab: vi.fn(),
      onOpenSettings: vi.fn(),
      onSpeak: vi.fn(),
      onSelectWord: vi.fn(),
      onSelectForeignLanguage: vi.fn(),
      onSetQuery: vi.fn(),
      ...over,
    };
    const settings = fakeSettings(settingsOver);
    render(
      <WithSettings settings={settings}>
        <DictionaryView {...props} />
      </WithSettings>,
    );
    return { ...props, settings };
  }

  it('shows the start page while nothing is found, and its examples fill the search box', () => {
    const props = view();
    fireEvent.click(screen.getByTitle('Klikk for å søke på «jøre» (Stum g foran j)'));
    expect(props.onSetQuery).toHaveBeenCalledWith('jøre');
  });

  it('shows the full-text choice and badge when the search widened itself', () => {
    view({ search: { suggestions: [], selectedEntry: null, bilingualHits: [], autoFallbackAllText: true } });
    expect((screen.getByRole('radio', { name: /All tekst/ }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByText('Utvidet til «All tekst» (0 direkte oppslagsord)')).toBeTruthy();
  });

  it('hides the scope bar in focus mode and draws the inflection tab from the entry', () => {
    view(
      { activeTab: 'inflection', search: { suggestions: [], selectedEntry: skole, bilingualHits: [], autoFallbackAllText: false } },
      { featureToggles: toggles({ focusMode: true }) },
    );
    expect(screen.queryByRole('radiogroup', { name: 'Søkeområde' })).toBeNull();
    expect(screen.getByRole('table', { name: 'Fullstendig bøyningstabell for «skole»' })).toBeTruthy();
  });

  it('sets the variant through the quick filters and toggles a language chip', () => {
    const props = view({}, { activeForeignLang: 'en' });
    fireEvent.click(screen.getByTitle('Filtrer kun Nynorskordboka'));
    expect(props.settings.setVariant).toHaveBeenCalledWith('nno');
    fireEvent.click(screen.getByTitle('Filtrer Norsk ↔ Engelsk'));
    expect(props.onSelectForeignLanguage).toHaveBeenCalledWith('no');
    expect(screen.getByTitle('Vis både Bokmål, Nynorsk og valgte fremmedspråk').getAttribute('aria-pressed')).toBe('false');
  });
});

describe('definition lines', () => {
  it.each([
    ['1. sted der barn lærer\n2. tiden man går der', ['sted der barn lærer', 'tiden man går der']],
    ['  en linje \n\n  ', ['en linje']],
    ['2010. var et år', ['2010. var et år']],
    ['1.5 liter', ['1.5 liter']],
    ['', []],
  ])('%j gives %j', (text, lines) => {
    expect(definitionLines(text)).toEqual(lines);
  });
});
