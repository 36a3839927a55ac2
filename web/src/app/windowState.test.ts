import { describe, expect, it } from 'vitest';
import { windowReducer, type WindowAction, type WindowState } from './windowState';

const full: WindowState = { compactMode: false, microMode: false, view: 'dictionary', settingsFromCompact: false };
const pill: WindowState = { ...full, compactMode: true };
const micro: WindowState = { ...full, compactMode: true, microMode: true };
const settingsFromPill: WindowState = { ...full, view: 'settings', settingsFromCompact: true };
const settingsFromFull: WindowState = { ...full, view: 'settings' };

describe('main window state', () => {
  it.each<[string, WindowState, WindowAction, WindowState]>([
    ['settings from the pill remember the pill', pill, { type: 'toggleSettings' }, settingsFromPill],
    ['settings from micro remember the pill', micro, { type: 'showSettings' }, settingsFromPill],
    ['closing settings opened from the pill goes back to it', settingsFromPill, { type: 'closeSettings' }, pill],
    ['closing settings opened in full stays full', settingsFromFull, { type: 'closeSettings' }, full],
    ['the settings button closes settings shown in full', settingsFromFull, { type: 'toggleSettings' }, full],
    ['the settings button closes settings opened from the pill', settingsFromPill, { type: 'toggleSettings' }, pill],
    ['the tray never closes settings', settingsFromFull, { type: 'openSettingsFromTray' }, settingsFromFull],
    ['the tray opens settings from the pill', pill, { type: 'openSettingsFromTray' }, settingsFromPill],
    ['showing the dictionary keeps where settings came from', settingsFromPill, { type: 'showDictionary' }, { ...full, settingsFromCompact: true }],
    ['expanding micro gives the full dictionary', micro, { type: 'expand' }, full],
    ['expanding from settings shows the dictionary', settingsFromFull, { type: 'expand' }, full],
    ['the pill toggles to full', pill, { type: 'toggleCompact' }, full],
    ['full toggles to the pill and leaves settings', settingsFromFull, { type: 'toggleCompact' }, pill],
    ['micro is entered from the pill', pill, { type: 'enterMicro' }, micro],
    ['leaving micro gives the pill', micro, { type: 'leaveMicro' }, pill],
    ['typing leaves settings for the dictionary', settingsFromPill, { type: 'queryTyped' }, full],
    ['typing in the dictionary changes nothing', pill, { type: 'queryTyped' }, pill],
    ['closing the toolbar returns settings to the pill', settingsFromPill, { type: 'closeToolbar', sebDetected: false }, pill],
    ['closing the toolbar leaves full settings alone', settingsFromFull, { type: 'closeToolbar', sebDetected: false }, settingsFromFull],
    ['under Safe Exam Browser closing shrinks to micro', full, { type: 'closeToolbar', sebDetected: true }, micro],
    ['Safe Exam Browser forces the pill', full, { type: 'forceCompact' }, pill],
    ['forcing the pill keeps micro', micro, { type: 'forceCompact' }, micro],
  ])('%s', (_name, from, action, to) => {
    expect(windowReducer(from, action)).toEqual(to);
  });
});
