// Whether speech is playing or paused, as the host reports it, shared by the reading buttons and
// the toolbar's "Leser opp" line.

import { useState } from 'react';
import { getSpeechPlaybackState } from '../../bridge/commands';
import type { SpeechPlaybackState } from '../../types';
import { usePoll } from '../../usePoll';

export const SPEECH_POLL_MS = 240;

export interface SpeechPlayback {
  speaking: boolean;
  paused: boolean;
  /** Speaking or paused: the pause and stop buttons have something to act on. */
  playing: boolean;
  setSpeaking(on: boolean): void;
  setPaused(on: boolean): void;
}

/**
 * Asks at mount and then every SPEECH_POLL_MS while `enabled`; a button's own change shows until
 * the next answer. `onAnswer` hears every answer, also one that changes nothing.
 */
export function useSpeechPlayback(enabled = true, onAnswer?: (state: SpeechPlaybackState) => void): SpeechPlayback {
  const [speaking, setSpeaking] = useState(false);
  const [paused, setPaused] = useState(false);

  usePoll(
    async (running) => {
      const state = await getSpeechPlaybackState();
      if (!running()) return;
      setSpeaking(state.active === true);
      setPaused(state.paused === true);
      onAnswer?.(state);
    },
    SPEECH_POLL_MS,
    enabled,
  );

  return { speaking, paused, playing: speaking || paused, setSpeaking, setPaused };
}
