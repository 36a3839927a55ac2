// Settings for components under test that read them from the context: stored defaults, every
// setter a spy, any value overridden.

import type { ReactNode } from 'react';
import { vi } from 'vitest';
import { SettingsContext } from '../settings/SettingsContext';
import { DEFAULT_FEATURE_TOGGLES } from '../settings/storage';
import type { AppSettings } from '../settings/useAppSettings';

export function fakeSettings(over: Partial<AppSettings> = {}): AppSettings {
  return {
    startupMode: 'full',
    alwaysOnTopFull: true,
    liveTypingEnabled: false,
    languageFilter: 'all',
    enabledForeignLangs: ['en'],
    featureToggles: { ...DEFAULT_FEATURE_TOGGLES },
    speechRate: 1,
    speechRateRef: { current: 1 },
    activeForeignLang: 'no',
    fontProfile: 'hyperlegible',
    fontScale: 100,
    autostart: false,
    setStartupMode: vi.fn(),
    setAlwaysOnTopFull: vi.fn(),
    setAutostart: vi.fn(async () => {}),
    setLiveTypingEnabled: vi.fn(async () => {}),
    setLanguageFilter: vi.fn(),
    setVariant: vi.fn(),
    toggleForeignLang: vi.fn(),
    setForeignLangs: vi.fn(),
    setFeatureToggles: vi.fn(),
    setSpeechRate: vi.fn(),
    setFontProfile: vi.fn(),
    setFontScale: vi.fn(),
    setActiveForeignLang: vi.fn(),
    noteLiveTypingEnabled: vi.fn(),
    readAutostart: vi.fn(),
    ...over,
  };
}

export function WithSettings({ settings, children }: { settings: AppSettings; children: ReactNode }) {
  return <SettingsContext.Provider value={settings}>{children}</SettingsContext.Provider>;
}
