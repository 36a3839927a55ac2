// Texts the page shows in more than one place.

/**
 * Shown when reading the selection answers nothing. Linux asks no permission for reading the
 * selection or following typing; what fails there is a session without X11 (Wayland) or no text marked.
 */
export const ACCESSIBILITY_HINT =
  'Fant ingen markert tekst. Lumora trenger ingen tillatelse på Linux – sjekk at du bruker en X11-økt (ikke Wayland) og at teksten er markert';
