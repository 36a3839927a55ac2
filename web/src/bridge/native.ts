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

/** A rejection as an Error: the host rejects with its plain error text (or, failing that, an object with a message). */
function asError(err: unknown): Error {
  if (err instanceof Error) return err;
  if (typeof err === 'string') return new Error(err);
  const message = err && typeof err === 'object' ? (err as { message?: unknown }).message : undefined;
  return new Error(typeof message === 'string' ? message : String(err));
}

/**
 * Calls a native command of the map with one JSON object of arguments. Arguments whose value is
 * undefined are left out. Resolves with the command's answer, rejects with an Error carrying the
 * host's error text.
 */
export async function invokeNative<K extends CommandName>(name: K, args?: CommandArgs<K>): Promise<CommandResult<K>> {
  const bridge = typeof window !== 'undefined' ? window.__LUMORA_BRIDGE__ : undefined;
  if (!bridge) throw new Error('Skrivebordsappen er ikke tilgjengelig');
  const clean: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args ?? {})) {
    if (value !== undefined) clean[key] = value;
  }
  try {
    // The one place where the router's answer meets the page: the map says what it is.
    return (await bridge.invoke(name, clean)) as CommandResult<K>;
  } catch (err) {
    throw asError(err);
  }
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
  return err instanceof Error && err.message === `Command ${name} not found`;
}

/** Text of a rejection, or the fallback when it has none. */
export function errorText(err: unknown, fallback: string): string {
  if (err instanceof Error && err.message.trim() !== '') return err.message;
  if (typeof err === 'string' && err.trim() !== '') return err;
  return fallback;
}
