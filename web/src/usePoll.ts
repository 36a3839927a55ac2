// Polling the host: each call starts `ms` after the one before has finished, so a slow answer
// never has a second call overlap it, and nothing runs once the poll is stopped.

import { useEffect, useRef } from 'react';

/** What a poll call is told: false once the poll was stopped, for answers that arrive late. */
export type PollRunning = () => boolean;

/**
 * Starts polling `fn`, first right away (`immediate`) or after `ms`. Gives back the function that
 * stops it. A call that throws or rejects does not end the poll.
 */
export function startPoll(fn: (running: PollRunning) => unknown, ms: number, immediate = false): () => void {
  let stopped = false;
  let timer: number | undefined;
  const running = () => !stopped;
  const next = () => {
    if (!stopped) timer = window.setTimeout(run, ms);
  };
  const run = () => {
    timer = undefined;
    let result: unknown;
    try {
      result = fn(running);
    } catch {
      next();
      return;
    }
    void Promise.resolve(result).catch(() => {}).finally(next);
  };
  if (immediate) run();
  else next();
  return () => {
    stopped = true;
    if (timer !== undefined) window.clearTimeout(timer);
  };
}

/**
 * Polls `fn` while the component shows and `enabled` holds, the first call right away; each call
 * runs the newest `fn`.
 */
export function usePoll(fn: (running: PollRunning) => unknown, ms: number, enabled = true) {
  const latest = useRef(fn);
  latest.current = fn;
  useEffect(() => (enabled ? startPoll((running) => latest.current(running), ms, true) : undefined), [ms, enabled]);
}
