import type { FeatureToggles } from '../../settings/storage';

/** Buttons the compact window must make room for: help, settings, expand, close and the optional ones. */
export function visibleButtonCount(t: FeatureToggles): number {
  let count = 4;
  for (const key of ['showBtnFocus', 'showBtnLiveTyping', 'showBtnDictation', 'showBtnReadSelection', 'showBtnSaveAudio']) {
    if (t[key]) count += 1;
  }
  if (t.showBtnReadSelection) count += 2;
  return count;
}
