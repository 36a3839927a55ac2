// What the main window answers from outside the page: the tray's and the program's native events,
// the keyboard shortcuts and open-word requests from the caret popup (through the settings store).
// A new event is one more useNativeEvent line here, or a hook of its own that the window calls.

import { quitApp, stopSpeech } from '../bridge/commands';
import { useNativeEvent, useWindowEvent } from '../bridge/useNativeEvent';
import { KEYS, parseOpenWordRequest } from '../settings/storage';
import type { AppSettings } from '../settings/useAppSettings';

export interface NativeEventHandlers {
  openSettingsFromTray(): void;
  readSelection(): void;
  escape(): void;
  openWord(word: string, lang: string): void;
}

export function useNativeEvents(settings: AppSettings, on: NativeEventHandlers): void {
  useNativeEvent('lumora://open-settings', () => on.openSettingsFromTray());
  useNativeEvent('lumora://live-typing-toggled', (enabled) => {
    if (typeof enabled === 'boolean') settings.noteLiveTypingEnabled(enabled);
  });
  useNativeEvent('lumora://set-language', (code) => {
    if (typeof code !== 'string' || code === '') return;
    if (code === 'nb') settings.setLanguageFilter('nob');
    else if (code === 'nn') settings.setLanguageFilter('nno');
    else if (code === 'all') settings.setLanguageFilter('all');
    else settings.setActiveForeignLang(code);
  });
  useNativeEvent('lumora://speak-selection', () => on.readSelection());
  useNativeEvent('lumora://speech-stopped', () => void stopSpeech());

  useWindowEvent('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'q') {
      e.preventDefault();
      void quitApp();
    } else if (e.key === 'Escape') {
      on.escape();
    }
  });
  useWindowEvent('storage', (e) => {
    if (e.key !== KEYS.openWordRequest || !e.newValue) return;
    const request = parseOpenWordRequest(e.newValue);
    if (request) on.openWord(request.word, request.lang);
  });
}
