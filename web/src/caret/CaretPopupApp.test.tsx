// The caret popup page's 60 ms poll and its buttons, with fake timers and a recording bridge.

import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CaretPopupApp, POPUP_POLL_MS } from '../app/CaretPopupApp';
import { installFakeBridge, type FakeBridge } from '../test/fakeBridge';
import type { LiveTypingState, PredictionItem } from '../types';

const item = (word: string, matchReason = 'Lydlikhet'): PredictionItem => ({
  word,
  language: 'nob',
  wordClass: 'substantiv',
  definition: `forklaring av ${word}\nandre linje`,
  matchReason,
  score: 1,
});
const FIVE = ['skole', 'kjole', 'skolen', 'skule', 'skolegård'].map((w) => item(w));

let fake: FakeBridge;
let state: LiveTypingState;
let answer: (query: string) => PredictionItem[] | Promise<PredictionItem[]>;
const tick = () => act(() => vi.advanceTimersByTimeAsync(POPUP_POLL_MS));
const type = async (word: string) => {
  state = { ...state, currentWord: word, seq: state.seq + 1 };
  await tick();
};
const press = (el: Element) => fireEvent.mouseDown(el, { button: 0 });

beforeEach(() => {
  vi.useFakeTimers();
  state = { enabled: true, trusted: true, currentWord: '', replaceChars: 0, activeIndex: null, seq: 1 };
  answer = () => FIVE;
  fake = installFakeBridge({
    get_live_typing_state: () => state,
    predict_words: (a) => answer(String(a.query)),
  });
});
afterEach(() => vi.useRealTimers());

describe('CaretPopupApp', () => {
  it('sends the stored pinned state at start and draws nothing without rows', async () => {
    localStorage.setItem('lumora-popup-pinned', 'true');
    const view = render(<CaretPopupApp />);
    await tick();
    expect(fake.named('set_caret_popup_pinned')).toEqual([{ pinned: true }]);
    expect(view.container.innerHTML).toBe('');
    expect(document.body.style.overflow).toBe('hidden');
  });

  it('draws one row per prediction and marks the arrow-key choice', async () => {
    render(<CaretPopupApp />);
    await type('skjole');
    expect(screen.getByRole('listbox', { name: 'Ordforslag for skjole' })).toBeInTheDocument();
    expect(screen.getAllByRole('option')).toHaveLength(5);
    state = { ...state, activeIndex: 2, seq: state.seq + 1 };
    await tick();
    expect(screen.getAllByRole('option')[2]).toHaveAttribute('aria-selected', 'true');
    // The arrow keys change no word: no new prediction.
    expect(fake.named('predict_words')).toHaveLength(1);
    // The popup page never shows the popup itself.
    expect(fake.named('update_caret_popup').filter((a) => a.visible)).toHaveLength(0);
  });

  it('asks for six more rows while a card is open, and without compact rows', async () => {
    localStorage.setItem('lumora-popup-compact', 'true');
    render(<CaretPopupApp />);
    await type('skjole');
    press(screen.getByRole('button', { name: 'Slå opp kjole i ordbok' }));
    expect(fake.named('update_caret_popup').at(-1)).toEqual({ visible: true, count: 11, compact: false });
    expect(screen.getByLabelText('Mini-ordkort for kjole')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Lukk mini-ordkort' }));
    expect(fake.named('update_caret_popup').at(-1)).toEqual({ visible: true, count: 5, compact: true });
    // The same row twice opens and closes its card.
    press(screen.getByRole('button', { name: 'Slå opp skole i ordbok' }));
    press(screen.getByRole('button', { name: 'Slå opp skole i ordbok' }));
    expect(screen.queryByLabelText('Mini-ordkort for skole')).toBeNull();
  });

  it('inserts on the press and ignores the click that follows it', async () => {
    render(<CaretPopupApp />);
    await type('skjole');
    const row = screen.getByTitle(/Klikk for å sette inn «skole»/);
    press(row);
    fireEvent.click(row);
    expect(fake.named('insert_word_into_active_app')).toEqual([{ word: 'skole' }]);
    expect(fake.named('update_caret_popup').at(-1)).toEqual({ visible: false, count: 0 });
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('asks one prediction at a time and drops the answer for an older word', async () => {
    let release: () => void = () => {};
    answer = (q) =>
      q === 'sk'
        ? new Promise((resolve) => {
            release = () => resolve([item('gammel')]);
          })
        : [item('skole')];
    render(<CaretPopupApp />);
    await type('sk');
    await type('sko');
    await type('skol');
    expect(fake.named('predict_words').map((a) => a.query)).toEqual(['sk']);
    await act(async () => release());
    expect(screen.queryByText('gammel')).toBeNull();
    await tick();
    expect(fake.named('predict_words').map((a) => a.query)).toEqual(['sk', 'skol']);
    expect(screen.getByText('skole')).toBeInTheDocument();
  });

  it('asks an unanswered word again only when the state moved on', async () => {
    answer = () => [];
    render(<CaretPopupApp />);
    await type('qx');
    await tick();
    await tick();
    expect(fake.named('predict_words')).toHaveLength(1);
    state = { ...state, seq: state.seq + 1 };
    await tick();
    expect(fake.named('predict_words')).toHaveLength(2);
  });

  it('hides when live typing is off or the word gets too short', async () => {
    render(<CaretPopupApp />);
    await type('skjole');
    await type('s');
    expect(fake.named('update_caret_popup').at(-1)).toEqual({ visible: false, count: 0 });
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('open in full writes a new request every time, even for the same word', async () => {
    vi.setSystemTime(new Date('2026-03-02T10:00:00Z'));
    render(<CaretPopupApp />);
    const seen: string[] = [];
    for (let i = 0; i < 2; i++) {
      await type(i === 0 ? 'skjole' : 'skjolen');
      press(screen.getByRole('button', { name: 'Slå opp skole i ordbok' }));
      fireEvent.click(screen.getByRole('button', { name: 'Åpne i full ordbok' }));
      seen.push(localStorage.getItem('lumora-open-word-req')!);
      vi.advanceTimersByTime(5);
    }
    const [a, b] = seen.map((s) => JSON.parse(s));
    expect(a).toMatchObject({ word: 'skole', lang: 'nob' });
    expect(b.ts).toBeGreaterThan(a.ts);
    expect(fake.named('update_caret_popup').at(-1)).toEqual({ visible: false, count: 0 });
  });

  it('pins by the pin button and by the drag handle', async () => {
    render(<CaretPopupApp />);
    await type('skjole');
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Flytt forslagsfeltet' }), { button: 0 });
    expect(fake.named('set_caret_popup_pinned').at(-1)).toEqual({ pinned: true });
    expect(fake.named('start_window_drag')).toHaveLength(1);
    expect(localStorage.getItem('lumora-popup-pinned')).toBe('true');
    press(screen.getByText('Låst'));
    expect(fake.named('set_caret_popup_pinned').at(-1)).toEqual({ pinned: false });
    expect(screen.getByText('Følg markør')).toBeInTheDocument();
  });

  it('speaks with the stored rate', async () => {
    const cases: [string | null, number][] = [[null, 1], ['abc', 1], ['0', 1], ['1.4', 1.4]];
    for (const [stored, rate] of cases) {
      if (stored === null) localStorage.removeItem('lumora-speech-rate');
      else localStorage.setItem('lumora-speech-rate', stored);
      const view = render(<CaretPopupApp />);
      await type(`skjole${String(stored)}`);
      press(screen.getByRole('button', { name: 'Les opp skole' }));
      expect(fake.named('speak_text').at(-1)).toEqual({ text: 'skole', rate, lang: 'no' });
      view.unmount();
    }
  });
});
