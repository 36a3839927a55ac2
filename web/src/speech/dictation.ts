// Where dictated text goes. On the desktop the program has already pasted it into the
// program that had the focus, so the page only shows it (and searches for it outside the
// compact layout); in a browser the page's own insert is the only delivery.

import { detectDesktopApp } from '../bridge/native';

export interface DictationTargets {
  insert(text: string): void;
  search(text: string): void;
  compact: boolean;
}

export function deliverDictation(text: string, { insert, search, compact }: DictationTargets): void {
  if (!detectDesktopApp()) insert(text);
  if (!compact) search(text);
}
