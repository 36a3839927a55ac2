// Subscribes a component to one native event for its lifetime. The handler is read afresh on each
// event, so it may close over the current render's state.

import { useEffect, useRef } from 'react';
import { listenNative } from './native';

export function useNativeEvent(event: string, handler: (payload: unknown) => void): void {
  const ref = useRef(handler);
  ref.current = handler;
  useEffect(() => listenNative(event, (payload) => ref.current(payload)), [event]);
}

/** The same for an event of the page's own window (keys, storage). */
export function useWindowEvent<K extends keyof WindowEventMap>(type: K, handler: (e: WindowEventMap[K]) => void): void {
  const ref = useRef(handler);
  ref.current = handler;
  useEffect(() => {
    const listener = (e: WindowEventMap[K]) => ref.current(e);
    window.addEventListener(type, listener);
    return () => window.removeEventListener(type, listener);
  }, [type]);
}
