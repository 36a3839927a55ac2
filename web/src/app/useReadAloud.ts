// Reading aloud from the main window: the search word or a suggestion, the selected text in another
// program, and the "Leser opp" preview of what was read last.

import { useState } from 'react';
import { refreshAccessibilityPermission, speakSelectedText, speakText, stopSpeech } from '../bridge/commands';
import { errorText } from '../bridge/native';
import { ACCESSIBILITY_HINT } from '../hints';
import { speechLanguage } from '../languages';
import type { AppSettings } from '../settings/useAppSettings';

export const PREVIEW_LENGTH = 120;

export function useReadAloud(settings: AppSettings, notify: (text: string) => void) {
  const [lastReadPreview, setLastReadPreview] = useState<string | null>(null);

  const readSelection = async () => {
    try {
      const text = ((await speakSelectedText(settings.speechRateRef.current, speechLanguage(settings.activeForeignLang))) ?? '').trim();
      if (text !== '') {
        setLastReadPreview(text.slice(0, PREVIEW_LENGTH));
      } else {
        void refreshAccessibilityPermission();
        setLastReadPreview(ACCESSIBILITY_HINT);
      }
    } catch (err) {
      const message = errorText(err, 'Feil: Kunne ikke lese markert tekst.');
      setLastReadPreview(message);
      notify(message);
    }
  };

  const stop = () => {
    setLastReadPreview(null);
    void stopSpeech();
  };

  const speak = (text: string, lang = 'no') => {
    setLastReadPreview(text.slice(0, PREVIEW_LENGTH));
    void speakText(text, settings.speechRateRef.current, lang);
  };

  return { lastReadPreview, readSelection, stopSpeech: stop, speak };
}
