// The main window's 65 ms live-typing poll with fake timers and a recording bridge.

import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_FEATURE_TOGGLES, type FeatureToggles } from '../settings/storage';
import { installFakeBridge, type FakeBridge } from '../test/fakeBridge';
import type { LiveTypingState } from '../types';
import { MAIN_POLL_MS, SEARCH_INPUT_ID, useLiveTypingPoll } from './useLiveTypingPoll';

const WORDS = Array.from({ length: 12 }, (_, i) => `ord${i}`);

function Poll(props: { enabled: boolean; toggles?: Partial<FeatureToggles> }) {
  useLiveTypingPoll({
    enabled: props.enabled,
    languageFilter: 'all',
    featureToggles: { ...DEFAULT_FEATURE_TOGGLES, speakOnNavigate: false, ...props.toggles },
    speechRateRef: { current: 1.2 },
  });
  return <input id={SEARCH_INPUT_ID} aria-label="søk" />;
}

let fake: FakeBridge;
let state: LiveTypingState;
const tick = () => act(() => vi.advanceTimersByTimeAsync(MAIN_POLL_MS));
const type = async (word: string, activeIndex: number | null = null) => {
  state = { ...state, currentWord: word, activeIndex, seq: state.seq + 1 };
  await tick();
};

beforeEach(() => {
  vi.useFakeTimers();
  state = { enabled: true, trusted: true, currentWord: '', replaceChars: 0, activeIndex: null, seq: 1 };
  fake = installFakeBridge({
    get_live_typing_state: () => state,
    predict_words: (a) => WORDS.map((word) => ({ word: `${word}-${a.query}`, language: 'nob', wordClass: '', definition: '', matchReason: '', score: 1 })),
  });
});
afterEach(() => vi.useRealTimers());

describe('useLiveTypingPoll', () => {
  it('sends the first N words, N from the stored count', async () => {
    const cases: [unknown, number][] = [[12, 10], ['abc', 6], [1, 3], [0, 6], [8, 8]];
    for (const [stored, n] of cases) {
      const view = render(<Poll enabled toggles={{ liveTypingSuggestionCount: stored as number }} />);
      await type(`he${n}${String(stored)}`);
      const sent = fake.named('update_caret_popup').at(-1)!;
      expect(sent.count, `stored ${String(stored)}`).toBe(n);
      expect((sent.words as string[]).length).toBe(n);
      expect(sent.visible).toBe(true);
      view.unmount();
    }
  });

  it('asks nothing for one letter and hides; two letters ask once', async () => {
    render(<Poll enabled />);
    await type('h');
    expect(fake.named('predict_words')).toHaveLength(0);
    expect(fake.named('update_caret_popup').at(-1)).toMatchObject({ visible: false, count: 0 });
    await type('he');
    await tick();
    await tick();
    expect(fake.named('predict_words')).toEqual([{ query: 'he', language: 'all' }]);
    expect(fake.named('update_caret_popup').filter((a) => a.visible)).toHaveLength(1);
  });

  it('hides while the search box has the focus and shows again for the next word', async () => {
    const view = render(<Poll enabled />);
    await type('skjole');
    const input = view.getByLabelText('søk');
    act(() => input.focus());
    await tick();
    expect(fake.named('update_caret_popup').at(-1)).toMatchObject({ visible: false, count: 0 });
    const asked = fake.named('predict_words').length;
    await tick();
    expect(fake.named('predict_words')).toHaveLength(asked);
    act(() => input.blur());
    await type('skjolen');
    expect(fake.named('update_caret_popup').at(-1)).toMatchObject({ visible: true, count: 6 });
  });

  it('keeps polling while the box is the active element of a window without the focus', async () => {
    const view = render(<Poll enabled />);
    act(() => view.getByLabelText('søk').focus());
    const hasFocus = vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    await type('skjole');
    expect(fake.named('update_caret_popup').at(-1)).toMatchObject({ visible: true, count: 6 });
    hasFocus.mockRestore();
  });

  it('speaks each newly chosen word once when navigating', async () => {
    render(<Poll enabled toggles={{ speakOnNavigate: true }} />);
    await type('sk');
    for (const idx of [0, 0, 1, 1, 0]) {
      state = { ...state, activeIndex: idx, seq: state.seq + 1 };
      await tick();
    }
    expect(fake.named('speak_text').map((a) => a.text)).toEqual(['ord0-sk', 'ord1-sk', 'ord0-sk']);
    expect(fake.named('speak_text')[0]).toMatchObject({ rate: 1.2, lang: 'no' });
    expect(fake.named('predict_words')).toHaveLength(1);
  });

  it('drops an answer that comes after the word changed', async () => {
    let release: () => void = () => {};
    fake.answers.predict_words = (a) =>
      a.query === 'sk'
        ? new Promise((resolve) => {
            release = () => resolve([{ word: 'gammel', language: 'nob', wordClass: '', definition: '', matchReason: '', score: 1 }]);
          })
        : [{ word: 'ny', language: 'nob', wordClass: '', definition: '', matchReason: '', score: 1 }];
    render(<Poll enabled />);
    await type('sk');
    await type('sko');
    await act(async () => release());
    await tick();
    const shown = fake.named('update_caret_popup').filter((a) => a.visible).map((a) => a.words);
    expect(shown).toEqual([['ny']]);
  });

  it('switching off hides the popup and stops polling', async () => {
    const view = render(<Poll enabled />);
    await type('skjole');
    view.rerender(<Poll enabled={false} />);
    expect(fake.named('update_caret_popup').at(-1)).toMatchObject({ visible: false, count: 0 });
    const reads = fake.named('get_live_typing_state').length;
    await tick();
    await tick();
    expect(fake.named('get_live_typing_state')).toHaveLength(reads);
  });
});
