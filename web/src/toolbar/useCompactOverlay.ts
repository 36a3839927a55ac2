// Size messages of the compact window: what hangs below the pill decides how tall the window is.

import { useCallback, useEffect, useRef } from 'react';
import { setPillWindowMode } from '../bridge/commands';

export interface CompactOverlay {
  dropdownOpen: boolean;
  suggestionCount: number;
  tooltipOpen: boolean;
  visibleButtons: number;
}

export interface CompactOverlayInput extends CompactOverlay {
  compactMode: boolean;
  microMode: boolean;
  /** alwaysOnTopFull as the window must get it. */
  alwaysOnTop: boolean;
  onCompactOverlayChange(overlay: CompactOverlay): void;
}

/** Reports every change of the pill's overlay; answers the picker's opener, which resizes at once. */
export function useCompactOverlay(input: CompactOverlayInput, setPickerOpen: (open: boolean) => void) {
  const { compactMode, microMode, dropdownOpen, suggestionCount, tooltipOpen, visibleButtons, alwaysOnTop } = input;
  const overlayRef = useRef(input.onCompactOverlayChange);
  overlayRef.current = input.onCompactOverlayChange;

  useEffect(() => {
    if (!compactMode || microMode) return;
    overlayRef.current({ dropdownOpen, suggestionCount, tooltipOpen, visibleButtons });
  }, [compactMode, microMode, dropdownOpen, suggestionCount, visibleButtons, tooltipOpen]);

  // The picker resizes the window at once, before its list renders.
  return useCallback(
    (open: boolean) => {
      setPickerOpen(open);
      if (compactMode && !microMode) {
        void setPillWindowMode({
          compact: true,
          dropdownOpen: open,
          micro: false,
          suggestionCount,
          tooltipOpen,
          alwaysOnTopFull: alwaysOnTop,
          visibleButtons,
        });
      }
    },
    [setPickerOpen, compactMode, microMode, suggestionCount, tooltipOpen, alwaysOnTop, visibleButtons],
  );
}
