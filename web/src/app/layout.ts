// Layout decisions of the main window, kept apart so they can be checked on their own.

import type { LayoutMode, StartupMode } from '../settings/storage';

export interface Layout {
  compactMode: boolean;
  microMode: boolean;
}

/** A stored last layout wins; only a first start (nothing stored) follows the start mode. */
export function initialLayout(stored: LayoutMode | null, desktop: boolean, startupMode: StartupMode): Layout {
  if (stored !== null) return { compactMode: stored !== 'full', microMode: stored === 'micro' };
  return { compactMode: desktop && startupMode !== 'full', microMode: desktop && startupMode === 'logo' };
}

export function layoutToStore({ compactMode, microMode }: Layout): LayoutMode {
  return microMode ? 'micro' : compactMode ? 'pill' : 'full';
}

/** The window request for a layout; an open dialog needs the full window. */
export function layoutRequest(layout: Layout, dialogOpen: boolean, alwaysOnTopFull: boolean) {
  if (dialogOpen) return { compact: false, micro: false, alwaysOnTopFull };
  return { compact: layout.compactMode || layout.microMode, micro: layout.microMode, alwaysOnTopFull };
}

/**
 * The window's root classes. Settings fill the window below the toolbar and scroll inside their
 * own panel, so the toolbar never scrolls away.
 */
export function rootClass(layout: Layout, overlay: boolean, settingsShown: boolean): string {
  if (overlay) {
    return layout.microMode
      ? 'flex h-full w-full items-center justify-center overflow-hidden bg-transparent p-0'
      : 'h-full w-full bg-transparent p-1';
  }
  return settingsShown ? 'flex h-full flex-col overflow-hidden bg-surface-canvas p-4' : 'min-h-full bg-surface-canvas p-4';
}
