// Keeps the host's window in step with the page's layout: the window request on every change,
// the stored last layout, the compact layout under Safe Exam Browser, the overlay page class and
// the compact pill's size messages.

import { useEffect, useRef } from 'react';
import { setPillWindowMode } from '../bridge/commands';
import { KEYS, writeStored, type StartupMode } from '../settings/storage';
import type { CompactOverlay } from '../toolbar/useCompactOverlay';
import { layoutRequest, layoutToStore } from './layout';
import type { WindowAction, WindowState } from './windowState';

export interface WindowLayoutInput {
  state: WindowState;
  dispatch(action: WindowAction): void;
  startupMode: StartupMode;
  dialogOpen: boolean;
  alwaysOnTop: boolean;
  sebDetected: boolean;
}

/** Answers the handler for the toolbar's compact size messages. */
export function useWindowLayout({ state, dispatch, startupMode, dialogOpen, alwaysOnTop, sebDetected }: WindowLayoutInput) {
  const { compactMode, microMode, view, settingsFromCompact } = state;
  const firstLayout = useRef(true);
  const layoutApplied = useRef(false);

  useEffect(() => {
    const first = firstLayout.current;
    firstLayout.current = false;
    // Start mode "tray" keeps the window hidden: its first layout is not applied.
    if (first && startupMode === 'tray') return;
    layoutApplied.current = true;
    void setPillWindowMode(layoutRequest({ compactMode, microMode }, dialogOpen, alwaysOnTop));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [compactMode, microMode, alwaysOnTop, dialogOpen]);

  useEffect(() => {
    if (view === 'settings' && settingsFromCompact) return;
    writeStored(KEYS.currentMode, layoutToStore({ compactMode, microMode }));
  }, [compactMode, microMode, view, settingsFromCompact]);

  useEffect(() => {
    if (sebDetected) dispatch({ type: 'forceCompact' });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sebDetected]);

  const overlay = compactMode && !dialogOpen;
  useEffect(() => {
    document.documentElement.classList.toggle('lumora-overlay', overlay);
  }, [overlay]);

  return (o: CompactOverlay) => {
    if (!compactMode || microMode || dialogOpen) return;
    // A window hidden at start in start mode "tray" gets no size until its first layout.
    if (startupMode === 'tray' && !layoutApplied.current) return;
    void setPillWindowMode({ compact: true, micro: false, ...o, alwaysOnTopFull: alwaysOnTop });
  };
}
