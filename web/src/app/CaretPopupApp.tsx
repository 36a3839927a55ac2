// The caret popup window's page. Its rows are drawn only while there are suggestions; until
// the popup page is in place it shows nothing and keeps its window from scrolling.

import { useEffect } from 'react';

export function CaretPopupApp() {
  useEffect(() => {
    document.documentElement.style.overflow = 'hidden';
    document.body.style.overflow = 'hidden';
  }, []);
  return null;
}
