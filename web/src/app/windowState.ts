// Which layout and view the main window shows, as one reducer: every operation that moves between
// full, compact pill, micro logo and settings is one action here, so it can be checked on its own.

import type { Layout } from './layout';

export type View = 'dictionary' | 'settings';

export interface WindowState extends Layout {
  view: View;
  /** Settings were opened from the compact pill; closing them goes back to it. */
  settingsFromCompact: boolean;
}

export type WindowAction =
  | { type: 'showSettings' }
  | { type: 'closeSettings' }
  /** The toolbar's settings button: closes settings shown in the full window, else opens them. */
  | { type: 'toggleSettings' }
  /** The tray's settings item only ever opens settings. */
  | { type: 'openSettingsFromTray' }
  | { type: 'showDictionary' }
  /** Full window with the dictionary: expanding the pill, or a word opened from elsewhere. */
  | { type: 'expand' }
  | { type: 'toggleCompact' }
  | { type: 'enterMicro' }
  | { type: 'leaveMicro' }
  /** Typing a word while settings show brings the dictionary back. */
  | { type: 'queryTyped' }
  /** Closing the toolbar: leaves settings opened from the pill; under Safe Exam Browser shrinks to micro. */
  | { type: 'closeToolbar'; sebDetected: boolean }
  | { type: 'forceCompact' };

const settingsInFull = (s: WindowState) => s.view === 'settings' && !s.compactMode;

export function windowReducer(s: WindowState, action: WindowAction): WindowState {
  switch (action.type) {
    case 'showSettings':
      return { compactMode: false, microMode: false, view: 'settings', settingsFromCompact: s.compactMode };
    case 'closeSettings':
      return { ...s, view: 'dictionary', compactMode: s.settingsFromCompact || s.compactMode, settingsFromCompact: false };
    case 'toggleSettings':
      return windowReducer(s, { type: settingsInFull(s) ? 'closeSettings' : 'showSettings' });
    case 'openSettingsFromTray':
      return settingsInFull(s) ? s : windowReducer(s, { type: 'showSettings' });
    case 'showDictionary':
      return { ...s, view: 'dictionary' };
    case 'expand':
      return { ...s, compactMode: false, microMode: false, view: 'dictionary' };
    case 'toggleCompact':
      return { ...s, compactMode: !s.compactMode, microMode: false, view: 'dictionary' };
    case 'enterMicro':
      return { ...s, compactMode: true, microMode: true };
    case 'leaveMicro':
      return { ...s, compactMode: true, microMode: false };
    case 'queryTyped':
      return s.view === 'settings' ? { ...s, view: 'dictionary', settingsFromCompact: false } : s;
    case 'closeToolbar': {
      let next = s;
      if (s.view === 'settings' && s.settingsFromCompact) {
        next = { ...s, view: 'dictionary', compactMode: true, settingsFromCompact: false };
      }
      return action.sebDetected ? { ...next, compactMode: true, microMode: true } : next;
    }
    case 'forceCompact':
      return s.compactMode ? s : { ...s, compactMode: true };
  }
}
