// The user's settings for every component below the main window, instead of passing them down.

import { createContext, useContext } from 'react';
import type { AppSettings } from './useAppSettings';

export const SettingsContext = createContext<AppSettings | null>(null);

export function useSettings(): AppSettings {
  const settings = useContext(SettingsContext);
  if (!settings) throw new Error('useSettings needs a SettingsContext.Provider above it');
  return settings;
}
