// The page's one way to the accessibility permission request. Linux asks no such permission (the
// program always answers true and reports live typing as trusted); the request is kept because the
// command is part of the program's contract, and every "this may need the permission" case of the
// page goes through here, so there is one place to change should a host ever need it.

import { useCallback } from 'react';
import { refreshAccessibilityPermission } from './commands';

/** Gives the function that asks for the permission again after an action it may have blocked. */
export function useAccessibilityPermission(): () => void {
  return useCallback(() => void refreshAccessibilityPermission(), []);
}
