// The page's only way into the desktop program: the bridge object the host injects at document start.

import type { CommandArgs, CommandName, CommandResult } from './commandMap';

export interface LumoraBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, cb: (payload: unknown) => void): () => void;
  readonly windowLabel: 'main' | 'caret-popup';
}

declare global {
  interface Window {
    __LUMORA_BRIDGE__?: LumoraBridge;
  }
}

/** True inside the desktop program. Asked afresh on every call. */
export function detectDesktopApp(): boolean {
  return typeof window !== 'undefined' && window.__LUMORA_BRIDGE__ != null;
}

/** The caret popup window loads index.html?caret=1; fixed at page load. */
export const IS_CARET_POPUP: boolean =
  typeof window !== 'undefined' && window.location.search.includes('caret=1');

/**
 * Calls a native command with one JSON object of arguments. Arguments whose value is
 * undefined are left out. Resolves with the command's result, rejects with its error text.
 */
export function invokeNative<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = typeof window !== 'undefined' ? window.__LUMORA_BRIDGE__ : undefined;
  if (!bridge) return Promise.reject('Skrivebordsappen er ikke tilgjengelig');
  const clean: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) {
    if (value !== undefined) clean[key] = value;
  }
  try {
    return bridge.invoke(name, clean) as Promise<T>;
  } catch (err) {
    return Promise.reject(err);
  }
}

/** invokeNative for a command of the map: its name, its arguments and its answer as the router has them. */
export function callNative<K extends CommandName>(name: K, args?: CommandArgs<K>): Promise<CommandResult<K>> {
  return invokeNative<CommandResult<K>>(name, args as Record<string, unknown> | undefined);
}

/**
 * Subscribes to a native event. Outside the desktop, or when subscribing fails,
 * nothing is registered and the release function does nothing.
 */
export function listenNative(event: string, cb: (payload: unknown) => void): () => void {
  const bridge = typeof window !== 'undefined' ? window.__LUMORA_BRIDGE__ : undefined;
  if (!bridge) return () => {};
  try {
    const release = bridge.listen(event, cb);
    return typeof release === 'function' ? release : () => {};
  } catch {
    return () => {};
  }
}

/** True when the host rejected a call because no command has this name. */
export function isUnknownCommand(err: unknown, name: string): boolean {
  return err === `Command ${name} not found`;
}

/** Text of a rejection: the bridge rejects with plain strings, other code with Errors. */
export function errorText(err: unknown, fallback: string): string {
  if (typeof err === 'string' && err.trim() !== '') return err;
  if (err instanceof Error && err.message) return err.message;
  if (err && typeof err === 'object' && 'message' in err && typeof (err as { message: unknown }).message === 'string') {
    const message = (err as { message: string }).message;
    if (message) return message;
  }
  return fallback;
}
