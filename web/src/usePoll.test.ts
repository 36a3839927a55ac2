import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook } from '@testing-library/react';
import { startPoll, usePoll } from './usePoll';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** A call that takes `ms` to answer, recording when each call starts and ends. */
function slowCall(ms: number, log: string[]) {
  let n = 0;
  return () => {
    const id = ++n;
    log.push(`start ${id} @${Date.now()}`);
    return new Promise<void>((resolve) =>
      setTimeout(() => {
        log.push(`end ${id} @${Date.now()}`);
        resolve();
      }, ms),
    );
  };
}

describe('startPoll', () => {
  it('starts each call the given time after the one before has finished', async () => {
    const log: string[] = [];
    const t0 = Date.now();
    const stop = startPoll(slowCall(100, log), 60, true);
    await vi.advanceTimersByTimeAsync(330);
    stop();
    expect(log.map((l) => l.replace(/@(\d+)/, (_, t) => `@${Number(t) - t0}`))).toEqual([
      'start 1 @0',
      'end 1 @100',
      'start 2 @160',
      'end 2 @260',
      'start 3 @320',
    ]);
  });

  it('waits the time first unless told to start at once, and keeps going after a failure', async () => {
    let calls = 0;
    const stop = startPoll(() => {
      calls++;
      if (calls === 1) throw new Error('feil');
      if (calls === 2) return Promise.reject(new Error('feil'));
      return undefined;
    }, 50);
    await vi.advanceTimersByTimeAsync(49);
    expect(calls).toBe(0);
    await vi.advanceTimersByTimeAsync(1 + 50 + 50);
    expect(calls).toBe(3);
    stop();
  });

  it('tells a call that is still running once the poll was stopped, and calls no more', async () => {
    const seen: boolean[] = [];
    let calls = 0;
    const stop = startPoll(async (running) => {
      calls++;
      await new Promise((r) => setTimeout(r, 100));
      seen.push(running());
    }, 10, true);
    await vi.advanceTimersByTimeAsync(50);
    stop();
    await vi.advanceTimersByTimeAsync(500);
    expect(seen).toEqual([false]);
    expect(calls).toBe(1);
  });
});

describe('usePoll', () => {
  it('runs the newest function and stops when the component goes', async () => {
    const seen: string[] = [];
    const { rerender, unmount } = renderHook(({ tag }) => usePoll(() => void seen.push(tag), 20), {
      initialProps: { tag: 'a' },
    });
    await vi.advanceTimersByTimeAsync(0);
    rerender({ tag: 'b' });
    await vi.advanceTimersByTimeAsync(20);
    unmount();
    await vi.advanceTimersByTimeAsync(100);
    expect(seen).toEqual(['a', 'b']);
  });
});
