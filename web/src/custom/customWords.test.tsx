import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { KEYS } from '../settings/storage';
import { CustomWordsPanel } from './CustomWordsPanel';
import {
  deleteCustomWord,
  loadCustomWords,
  lookupCustomWord,
  MAX_CUSTOM_WORDS,
  saveCustomWord,
  searchCustomWords,
} from './customWords';

afterEach(() => vi.restoreAllMocks());

const words = () => loadCustomWords().map((w) => `${w.word}/${w.language}`);

describe('the personal-word store', () => {
  it('replaces a word of the same language in any case and keeps the other language beside it', () => {
    saveCustomWord({ word: 'fotosyntese', language: 'nob', definition: 'gammel' });
    saveCustomWord({ word: 'fotosyntese', language: 'nno', definition: 'nynorsk' });
    const list = saveCustomWord({ word: '  Fotosyntese ', language: 'nob', definition: 'ny' });
    expect(list.map((w) => `${w.word}/${w.language}/${w.definition}`)).toEqual(['Fotosyntese/nob/ny', 'fotosyntese/nno/nynorsk']);
    expect(list[0].wordClass).toBe('fagbegrep');
    expect(list[0].id).toMatch(/^\d{13}-[0-9a-z]{4}$/);
    expect('example' in list[0]).toBe(false);
  });

  it('pushes the oldest word out with the 201st', () => {
    const stored = Array.from({ length: MAX_CUSTOM_WORDS }, (_, i) => ({
      id: `1-${i}`,
      word: `ord${i}`,
      language: 'nob',
      wordClass: 'fagbegrep',
      definition: 'x',
    }));
    // Newest first: ord0 is the newest, ord199 the oldest.
    localStorage.setItem(KEYS.customWords, JSON.stringify(stored));
    const list = saveCustomWord({ word: 'nytt', language: 'nob', definition: 'x' });
    expect(list).toHaveLength(MAX_CUSTOM_WORDS);
    expect(list[0].word).toBe('nytt');
    expect(list.at(-1)?.word).toBe('ord198');
  });

  it.each([
    ['not JSON', '{oops'],
    ['not a list', '{"word":"x"}'],
  ])('counts a stored text that is %s as empty and replaces it on the next save', (_, text) => {
    localStorage.setItem(KEYS.customWords, text);
    expect(loadCustomWords()).toEqual([]);
    saveCustomWord({ word: 'elv', language: 'nob', definition: 'rennende vann' });
    expect(words()).toEqual(['elv/nob']);
  });

  it('stores the scrubbed text only', () => {
    saveCustomWord({ word: 'Kari', language: 'nob', definition: 'nr 12345678901 og kari@skole.no', example: ' ring 98765432 ' });
    const [w] = loadCustomWords();
    expect(w.definition).toBe('nr [FØDSELSNUMMER SLADDET] og [E-POST SLADDET]');
    expect(w.example).toBe('ring [TELEFON SLADDET]');
    expect(JSON.stringify(localStorage.getItem(KEYS.customWords))).not.toContain('12345678901');
  });

  it('deletes by id', () => {
    saveCustomWord({ word: 'a1', language: 'nob', definition: 'x' });
    const [keep] = saveCustomWord({ word: 'b2', language: 'nob', definition: 'x' });
    const id = loadCustomWords().find((w) => w.word === 'a1')!.id;
    expect(deleteCustomWord(id).map((w) => w.id)).toEqual([keep.id]);
  });

  it('fails a save that storage refuses', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => saveCustomWord({ word: 'elv', language: 'nob', definition: 'x' })).toThrow(/lagringsplassen/);
  });
});

describe('personal words in search and lookup', () => {
  const seed = () => {
    saveCustomWord({ word: 'klorofyll', language: 'nob', definition: 'det grønne i planter, brukes i fotosyntese' });
    saveCustomWord({ word: 'fotosyntese', language: 'nob', wordClass: 'substantiv', definition: 'planter lager sukker', example: 'Bladene driver fotosyntese.' });
    saveCustomWord({ word: 'fotosyntese', language: 'nno', definition: 'plantar lagar sukker' });
  };

  it.each([
    ['syn', false, 'all', 'headword', ['fotosyntese/nno', 'fotosyntese/nob']],
    ['SYN ', false, 'nob', 'headword', ['fotosyntese/nob']],
    ['syn', false, 'nob', 'all_text', ['fotosyntese/nob', 'klorofyll/nob']],
    ['driver', false, 'all', 'all_text', ['fotosyntese/nob']],
    ['syn', true, 'all', 'headword', []],
    ['  ', false, 'all', 'headword', []],
  ] as const)('%j (exam %j, %s, %s) finds %j', (query, exam, language, scope, expected) => {
    seed();
    const hits = searchCustomWords(query, exam, language, scope);
    expect(hits.map((h) => `${h.word}/${h.language}`)).toEqual(expected);
    for (const h of hits) expect(h).toMatchObject({ matchReason: 'Eget ord', score: 10.5 });
  });

  it('looks up the newest record as a full entry, never in exam mode', () => {
    seed();
    expect(lookupCustomWord(' FOTOSYNTESE', true)).toBeNull();
    expect(lookupCustomWord('fotosyntese', false)).toEqual({
      id: -100,
      word: 'fotosyntese',
      normWord: 'fotosyntese',
      phoneticKey: 'FOTOSYNTESE',
      language: 'nno',
      wordClass: 'fagbegrep',
      gender: null,
      frequencyRank: 1,
      definition: 'plantar lagar sukker',
      examples: [],
      synonyms: [],
      antonyms: [],
      crossRefs: [],
      dyslexiaNote: 'Egendefinert ord lagret lokalt på denne maskinen (skjules automatisk under eksamen).',
      inflections: [{ form: 'fotosyntese', tag: 'grunnform' }],
    });
  });
});

describe('the personal-word panel', () => {
  function renderPanel(examActive = false) {
    const onChanged = vi.fn();
    const onSpeak = vi.fn();
    render(<CustomWordsPanel examActive={examActive} onSpeak={onSpeak} onChanged={onChanged} />);
    const word = screen.getByLabelText('Nytt oppslagsord') as HTMLInputElement;
    const definition = screen.getByLabelText('Forklaring på eget ord') as HTMLInputElement;
    return { onChanged, onSpeak, word, definition };
  }

  it('adds a word, empties the two text fields, keeps the choices and tells the search', () => {
    const { onChanged, word, definition } = renderPanel();
    fireEvent.change(screen.getByLabelText('Målform for eget ord'), { target: { value: 'nno' } });
    fireEvent.change(word, { target: { value: 'fjord' } });
    fireEvent.change(definition, { target: { value: 'ring 12345678901' } });
    fireEvent.submit(word);
    expect(word.value).toBe('');
    expect(definition.value).toBe('');
    expect((screen.getByLabelText('Målform for eget ord') as HTMLSelectElement).value).toBe('nno');
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('list', { name: 'Lagrede egne ord' }).textContent).toBe('fjord (NN): ring [FØDSELSNUMMER SLADDET]');
    expect(screen.getByText('Aktiv i søk (1 lagret • PII-vasket)')).toBeTruthy();
  });

  it.each([
    ['', 'forklaring'],
    ['ord', '   '],
  ])('does nothing for word %j and explanation %j', (w, d) => {
    const { onChanged, word, definition } = renderPanel();
    fireEvent.change(word, { target: { value: w } });
    fireEvent.change(definition, { target: { value: d } });
    fireEvent.click(screen.getByRole('button', { name: 'Legg til ord' }));
    expect(onChanged).not.toHaveBeenCalled();
    expect(loadCustomWords()).toEqual([]);
  });

  it('keeps the fields and says so when storage refuses the save', () => {
    const { onChanged, word, definition } = renderPanel();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.change(word, { target: { value: 'fjord' } });
    fireEvent.change(definition, { target: { value: 'smal havarm' } });
    fireEvent.click(screen.getByRole('button', { name: 'Legg til ord' }));
    expect(word.value).toBe('fjord');
    expect(definition.value).toBe('smal havarm');
    expect(screen.getByRole('alert').textContent).toMatch(/full eller sperret/);
    expect(onChanged).not.toHaveBeenCalled();
  });

  it('works in exam mode, shows the exam badge, speaks and deletes', () => {
    saveCustomWord({ word: 'fjord', language: 'nob', definition: 'smal havarm' });
    const { onChanged, onSpeak } = renderPanel(true);
    expect(screen.getByText('Skjult i søk under Eksamensmodus')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Les opp fjord' }));
    expect(onSpeak).toHaveBeenCalledWith('fjord. smal havarm', 'no');
    fireEvent.click(screen.getByRole('button', { name: 'Slett fjord' }));
    expect(loadCustomWords()).toEqual([]);
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('list', { name: 'Lagrede egne ord' })).toBeNull();
  });
});
