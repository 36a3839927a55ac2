import { describe, expect, it } from 'vitest';
import { initialLayout, layoutRequest, layoutToStore } from './layout';

describe('main window layout', () => {
  it.each([
    // stored, desktop, start mode → compact, micro
    [null, true, 'pill', true, false],
    [null, true, 'logo', true, true],
    [null, true, 'full', false, false],
    [null, true, 'tray', true, false],
    [null, false, 'logo', false, false],
    ['full', true, 'logo', false, false],
    ['micro', true, 'full', true, true],
    ['pill', false, 'full', true, false],
  ] as const)('stored %j, desktop %j, start %j', (stored, desktop, mode, compact, micro) => {
    expect(initialLayout(stored, desktop, mode)).toEqual({ compactMode: compact, microMode: micro });
  });

  it('stores micro over pill over full', () => {
    expect(layoutToStore({ compactMode: true, microMode: true })).toBe('micro');
    expect(layoutToStore({ compactMode: true, microMode: false })).toBe('pill');
    expect(layoutToStore({ compactMode: false, microMode: false })).toBe('full');
  });

  it('asks for the full window while a dialog is open', () => {
    expect(layoutRequest({ compactMode: true, microMode: true }, true, false)).toEqual({
      compact: false,
      micro: false,
      alwaysOnTopFull: false,
    });
    expect(layoutRequest({ compactMode: false, microMode: true }, false, true)).toEqual({
      compact: true,
      micro: true,
      alwaysOnTopFull: true,
    });
  });
});
