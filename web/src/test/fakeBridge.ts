// A recording stand-in for the host's bridge in unit tests.

import { vi } from 'vitest';
import type { LumoraBridge } from '../bridge/native';

export interface FakeBridge {
  bridge: LumoraBridge;
  calls: { name: string; args: Record<string, unknown> }[];
  answers: Record<string, (args: Record<string, unknown>) => unknown>;
  emit(event: string, payload?: unknown): void;
  named(name: string): Record<string, unknown>[];
}

export function installFakeBridge(answers: FakeBridge['answers'] = {}): FakeBridge {
  const calls: FakeBridge['calls'] = [];
  const listeners = new Map<string, Set<(p: unknown) => void>>();
  const fake: FakeBridge = {
    calls,
    answers,
    bridge: {
      windowLabel: 'main',
      invoke: vi.fn(async (name: string, args?: Record<string, unknown>) => {
        calls.push({ name, args: args ?? {} });
        const answer = fake.answers[name];
        return answer ? answer(args ?? {}) : null;
      }),
      listen: (event, cb) => {
        if (!listeners.has(event)) listeners.set(event, new Set());
        listeners.get(event)!.add(cb);
        return () => listeners.get(event)!.delete(cb);
      },
    },
    emit(event, payload = null) {
      for (const cb of listeners.get(event) ?? []) cb(payload);
    },
    named(name) {
      return calls.filter((c) => c.name === name).map((c) => c.args);
    },
  };
  window.__LUMORA_BRIDGE__ = fake.bridge;
  return fake;
}

/** A rejection with the host's plain error text. */
export const rejectWith = (text: string) => () => Promise.reject(text);
