// The short status line under the toolbar: shown for STATUS_TIMEOUT_MS, cleared by any toolbar press.

import { useCallback, useEffect, useRef, useState } from 'react';

export const STATUS_TIMEOUT_MS = 5500;

/** A text the main window sends to the status line; a new id shows the same text again. */
export interface StatusNotice {
  id: number;
  text: string;
}

export function useStatusTooltip(notice: StatusNotice | null) {
  const [statusText, setStatusText] = useState<string | null>(null);
  const timer = useRef<number | undefined>(undefined);

  const clearStatus = useCallback(() => {
    window.clearTimeout(timer.current);
    setStatusText(null);
  }, []);
  const showStatus = useCallback((text: string) => {
    if (!text) return;
    window.clearTimeout(timer.current);
    setStatusText(text);
    timer.current = window.setTimeout(() => setStatusText(null), STATUS_TIMEOUT_MS);
  }, []);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  useEffect(() => {
    if (notice) showStatus(notice.text);
  }, [notice, showStatus]);

  return { statusText, showStatus, clearStatus };
}
