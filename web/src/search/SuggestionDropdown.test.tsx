import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { KEYS } from '../settings/storage';
import { installFakeBridge } from '../test/fakeBridge';
import { bilingualEntry } from '../test/records';
import type { PredictionItem } from '../types';
import { MiniEntryCard, readCardSpeechRate } from './MiniEntryCard';
import { SuggestionDropdown } from './SuggestionDropdown';

const item = (word: string, matchReason = 'Eksakt', language = 'nob', wordClass = 'substantiv intetkjønn'): PredictionItem => ({
  word,
  language,
  wordClass,
  definition: `første linje om ${word}\n\nandre linje`,
  matchReason,
  score: 1,
});

const bi = (targetLang: string, translation: string) => bilingualEntry({ targetLang, translation, wordClass: null });

const settle = () => act(async () => {});

function dropdown(props: Partial<Parameters<typeof SuggestionDropdown>[0]> = {}) {
  const handlers = {
    onSelect: vi.fn(),
    onExpandWithWord: vi.fn(),
    onInsertWord: vi.fn(),
    onSpeak: vi.fn(),
    onInspectCardOpen: vi.fn(),
  };
  const all = { suggestions: [item('skole', 'Lydlikhet'), item('skolen', 'Prefiks'), item('skule', 'Stavefeil', 'nno')], compactMode: false, ...handlers, ...props };
  const view = render(<SuggestionDropdown {...all} />);
  return { ...handlers, rerender: (p: Partial<typeof all>) => view.rerender(<SuggestionDropdown {...all} {...p} />) };
}

const row = (word: string) => screen.getByTitle(new RegExp(`^Slå opp «${word}»`));

describe('suggestion rows', () => {
  it('show the word, its syllables, the variant badge and the match badge', () => {
    dropdown();
    const options = screen.getAllByRole('option');
    expect(options.map((o) => o.getAttribute('aria-selected'))).toEqual(['true', 'false', 'false']);
    expect(within(options[0]).getByText('sko·le')).toBeTruthy();
    expect(within(options[0]).getByText('BM • substantiv')).toBeTruthy();
    expect(within(options[0]).getByText('Lydtreff')).toBeTruthy();
    expect(within(options[0]).getByText('første linje om skole • andre linje')).toBeTruthy();
    expect(within(options[1]).queryByText('Prefiks')).toBeNull();
    expect(within(options[2]).getByText('NN • substantiv')).toBeTruthy();
    expect(within(options[2]).getByText('Stavefeil')).toBeTruthy();
    expect(row('skole').getAttribute('lang')).toBe('nb');
    expect(row('skule').getAttribute('lang')).toBe('nn');
    expect(row('skole').getAttribute('title')).toBe('Slå opp «skole» (sko·le) – første linje om skole\n\nandre linje');
  });

  it('leave the syllables out when they are turned off', () => {
    dropdown({ showSyllables: false });
    expect(screen.queryByText('sko·le')).toBeNull();
    expect(row('skole').getAttribute('title')).toMatch(/^Slå opp «skole» \(skole\)/);
  });

  it('render nothing without suggestions', () => {
    const { container } = render(
      <SuggestionDropdown suggestions={[]} compactMode={false} onSelect={vi.fn()} onExpandWithWord={vi.fn()} onInsertWord={vi.fn()} onSpeak={vi.fn()} onInspectCardOpen={vi.fn()} />,
    );
    expect(container.innerHTML).toBe('');
  });
});

describe('scope header', () => {
  it.each([
    [true, false, true],
    [false, false, false],
    [true, true, false],
  ])('with a setter %j in focus mode %j is shown: %j', (setter, focusMode, shown) => {
    dropdown({ onChangeSearchScope: setter ? vi.fn() : undefined, focusMode });
    expect(screen.queryByText('Søkeområde (3 treff):') !== null).toBe(shown);
  });

  it('switches the scope on the mouse-down, once, and keeps the focus in the search box', () => {
    const change = vi.fn();
    dropdown({ onChangeSearchScope: change, searchScope: 'headword' });
    const button = screen.getByRole('button', { name: 'All tekst' });
    expect(fireEvent.mouseDown(button, { button: 0 })).toBe(false);
    fireEvent.click(button);
    expect(change).toHaveBeenCalledTimes(1);
    expect(change).toHaveBeenCalledWith('all_text');
    expect(screen.getByRole('button', { name: 'Oppslagsord' }).getAttribute('aria-pressed')).toBe('true');
  });
});

describe('row buttons', () => {
  it('insert once for a mouse press and once for the keyboard', () => {
    const { onInsertWord } = dropdown();
    const insert = screen.getByRole('button', { name: 'Sett inn skole i aktivt program' });
    expect(fireEvent.mouseDown(insert, { button: 0 })).toBe(false);
    fireEvent.click(insert);
    expect(onInsertWord).toHaveBeenCalledTimes(1);
    fireEvent.click(insert);
    expect(onInsertWord).toHaveBeenCalledTimes(2);
  });

  it('select the word with its language in the full layout', () => {
    const { onSelect, onSpeak } = dropdown();
    fireEvent.mouseDown(row('skule'), { button: 0 });
    expect(onSelect).toHaveBeenCalledWith('skule', 'nno');
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Slå opp skole i mini-ordkort' }), { button: 0 });
    expect(onSelect).toHaveBeenLastCalledWith('skole', 'nob');
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Les opp skolen' }), { button: 0 });
    expect(onSpeak).toHaveBeenCalledWith('skolen');
  });

  it('open one card at a time in the compact layout and close it when the first word changes', async () => {
    installFakeBridge({ lookup_word: () => null, lookup_bilingual: () => [] });
    const { onInspectCardOpen, onSelect, rerender } = dropdown({ compactMode: true });
    const inspect = (w: string) => fireEvent.mouseDown(screen.getByRole('button', { name: `Slå opp ${w} i mini-ordkort` }), { button: 0 });
    inspect('skole');
    await settle();
    expect(screen.getByRole('region', { name: 'Mini-ordkort for skole' })).toBeTruthy();
    expect(onInspectCardOpen).toHaveBeenLastCalledWith(true);
    inspect('skolen');
    await settle();
    expect(screen.queryByRole('region', { name: 'Mini-ordkort for skole' })).toBeNull();
    expect(screen.getByRole('region', { name: 'Mini-ordkort for skolen' })).toBeTruthy();
    inspect('skolen');
    expect(screen.queryByRole('region', { name: /Mini-ordkort/ })).toBeNull();
    expect(onInspectCardOpen).toHaveBeenLastCalledWith(false);
    inspect('skole');
    await settle();
    rerender({ suggestions: [item('kjole')] });
    expect(screen.queryByRole('region', { name: /Mini-ordkort/ })).toBeNull();
    expect(onInspectCardOpen).toHaveBeenLastCalledWith(false);
    expect(onSelect).not.toHaveBeenCalled();
  });

  it('expand with the word from the card and close it', async () => {
    installFakeBridge({ lookup_word: () => ({ word: 'skole', language: 'nob', wordClass: 'substantiv', definition: 'x', inflections: [], crossRefs: [] }), lookup_bilingual: () => [] });
    const { onExpandWithWord, onInspectCardOpen } = dropdown({ compactMode: true });
    fireEvent.mouseDown(row('skole'), { button: 0 });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Åpne i full ordbok' }));
    expect(onExpandWithWord).toHaveBeenCalledWith('skole', 'nob');
    expect(onInspectCardOpen).toHaveBeenLastCalledWith(false);
    expect(screen.queryByRole('region', { name: /Mini-ordkort/ })).toBeNull();
  });
});

describe('mini entry card', () => {
  const entry = {
    id: 1,
    word: 'skole',
    language: 'nob',
    wordClass: 'substantiv',
    gender: 'm',
    definition: 'sted for undervisning\n\n undervisningen \nbygningen',
    inflections: [
      { form: 'skole', tag: 'ent_ubest' },
      { form: 'skolen', tag: 'ent_best' },
    ],
    crossRefs: [],
  };

  it('looks the word up without personal words and shows the enabled translations in the user order, at most four', async () => {
    localStorage.setItem(KEYS.enabledLangs, JSON.stringify(['fr', 'en', 'de', 'es', 'it']));
    const fake = installFakeBridge({
      lookup_word: () => entry,
      lookup_bilingual: () => [bi('en', 'school'), bi('ar', 'مدرسة'), bi('de', 'Schule'), bi('fr', 'école'), bi('es', 'escuela'), bi('it', 'scuola')],
    });
    render(<MiniEntryCard word="skole" language="nob" onInsertWord={vi.fn()} onOpenInFullDictionary={vi.fn()} onClose={vi.fn()} />);
    await settle();
    expect(fake.named('lookup_word')).toEqual([{ word: 'skole', language: 'nob' }]);
    expect(fake.named('lookup_bilingual')).toEqual([{ query: 'skole', targetLang: 'all' }]);
    const card = screen.getByRole('region', { name: 'Mini-ordkort for skole' });
    expect(within(card).getByText('BM • substantiv')).toBeTruthy();
    expect(within(card).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['1. sted for undervisning', '2. undervisningen']);
    expect(within(card).getAllByTitle(/^Hør «[^»]*»$/).map((b) => b.textContent)).toEqual(['en skole', 'skolen']);
    expect(within(card).getAllByTitle(/^Hør «.*» på/).map((b) => b.textContent)).toEqual(['école', 'school', 'Schule', 'escuela']);
  });

  it('drops the answers of an older word', async () => {
    let release: (v: unknown) => void = () => {};
    installFakeBridge({
      lookup_word: (a) => (a.word === 'sjø' ? new Promise((r) => (release = r)) : { ...entry, word: 'skole' }),
      lookup_bilingual: () => [],
    });
    const props = { onInsertWord: vi.fn(), onOpenInFullDictionary: vi.fn(), onClose: vi.fn() };
    const view = render(<MiniEntryCard word="sjø" fallbackDefinition="vann" {...props} />);
    view.rerender(<MiniEntryCard word="skole" {...props} />);
    await settle();
    await act(async () => release({ ...entry, word: 'sjø', definition: 'stort vann' }));
    expect(screen.getByRole('region', { name: 'Mini-ordkort for skole' }).textContent).toContain('sted for undervisning');
    expect(screen.queryByText('stort vann')).toBeNull();
  });

  it('shows the fallback definition until an entry is found, and speaks with the stored rate', async () => {
    localStorage.setItem(KEYS.speechRate, '1.4');
    const fake = installFakeBridge({ lookup_word: () => null, lookup_bilingual: () => [] });
    render(<MiniEntryCard word="xyz" fallbackDefinition={'en\nto\ntre'} onInsertWord={vi.fn()} onOpenInFullDictionary={vi.fn()} onClose={vi.fn()} />);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Les forklaring' }));
    await settle();
    expect(fake.named('speak_text')).toEqual([{ text: 'xyz. en. to', rate: 1.4, lang: 'no' }]);
  });

  it.each([
    [null, 1],
    ['0', 1],
    ['abc', 1],
    ['', 1],
    ['3', 3],
    ['0.7', 0.7],
  ])('reads the stored rate %j as %j', (stored, rate) => {
    if (stored !== null) localStorage.setItem(KEYS.speechRate, stored);
    expect(readCardSpeechRate()).toBe(rate);
  });

  it('keeps the search box focused when pressed inside', () => {
    installFakeBridge({ lookup_word: () => null, lookup_bilingual: () => [] });
    render(<MiniEntryCard word="skole" onInsertWord={vi.fn()} onOpenInFullDictionary={vi.fn()} onClose={vi.fn()} />);
    expect(fireEvent.mouseDown(screen.getByRole('button', { name: 'Sett inn «skole»' }))).toBe(false);
  });
});
