import { act, renderHook } from '@testing-library/react';
import type { KeyboardEvent } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useSuggestionList, type SuggestionListInput } from '../toolbar/useSuggestionList';
import type { PredictionItem } from '../types';

const item = (word: string, language = 'nob'): PredictionItem => ({ word, language, wordClass: '', definition: '', matchReason: 'Eksakt', score: 1 });
const three = [item('skole'), item('kjole'), item('skule', 'nno')];

function setup(over: Partial<SuggestionListInput> = {}) {
  const input: SuggestionListInput = {
    query: 'sjole',
    suggestions: three,
    compactMode: false,
    speakOnNavigate: false,
    onSpeakWord: vi.fn(),
    onSelectSuggestion: vi.fn(),
    onExpandFromCompact: vi.fn(),
    onEscape: vi.fn(),
    ...over,
  };
  const hook = renderHook((p: SuggestionListInput) => useSuggestionList(p), { initialProps: input });
  const press = (key: string) => {
    const e = { key, preventDefault: vi.fn() } as unknown as KeyboardEvent<HTMLInputElement>;
    act(() => hook.result.current.onKeyDown(e));
    return e.preventDefault as ReturnType<typeof vi.fn>;
  };
  return { ...hook, input, press };
}

describe('keys of the search box on the list', () => {
  it.each([
    [['ArrowDown'], 0],
    [['ArrowUp'], 0],
    [['ArrowDown', 'ArrowDown'], 1],
    [['ArrowDown', 'ArrowUp'], 2],
    [['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown'], 0],
  ])('%j on a closed list ends at row %i, with the list open', (keys, row) => {
    const { result, press } = setup();
    for (const k of keys) expect(press(k)).toHaveBeenCalled();
    expect(result.current.activeIndex).toBe(row);
    expect(result.current.listShown).toBe(true);
  });

  it('reads the new row aloud when asked to, and ignores arrows without suggestions', () => {
    const { press, input } = setup({ speakOnNavigate: true });
    press('ArrowDown');
    press('ArrowDown');
    expect(input.onSpeakWord).toHaveBeenLastCalledWith('kjole');
    const empty = setup({ suggestions: [] });
    expect(empty.press('ArrowDown')).not.toHaveBeenCalled();
    expect(empty.result.current.listOpen).toBe(false);
  });

  it.each([
    [false, three, ['select', 'kjole', 'nob']],
    [false, [], []],
    [true, three, ['expand', 'kjole', 'nob']],
    [true, [], ['expand', undefined, undefined]],
  ])('Enter in compact %j with %j suggestions does %j and closes the list', (compactMode, suggestions, expected) => {
    const { result, press, input } = setup({ compactMode, suggestions });
    if (suggestions.length > 0) {
      press('ArrowDown');
      press('ArrowDown');
    }
    expect(press('Enter')).toHaveBeenCalled();
    expect(result.current.listOpen).toBe(false);
    const select = (input.onSelectSuggestion as ReturnType<typeof vi.fn>).mock.calls;
    const expand = (input.onExpandFromCompact as ReturnType<typeof vi.fn>).mock.calls;
    const done = select.length ? ['select', ...select[0]] : expand.length ? ['expand', ...expand[0]] : [];
    expect(done).toEqual(expected);
  });

  it('closes on Escape and starts at the first row after the query changes', () => {
    const { result, press, input, rerender } = setup();
    press('ArrowDown');
    press('ArrowDown');
    rerender({ ...input, query: 'sjol' });
    expect(result.current.activeIndex).toBe(0);
    press('Escape');
    expect(result.current.listOpen).toBe(false);
    expect(input.onEscape).toHaveBeenCalled();
  });
});
