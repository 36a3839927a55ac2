// Whether speech is playing or paused, as the host reports it, shared by the reading buttons.

import { useEffect, useState } from 'react';
import { getSpeechPlaybackState } from '../../bridge/commands';

export const SPEECH_POLL_MS = 240;

export interface SpeechPlayback {
  speaking: boolean;
  paused: boolean;
  /** Speaking or paused: the pause and stop buttons have something to act on. */
  playing: boolean;
  setSpeaking(on: boolean): void;
  setPaused(on: boolean): void;
}

/** Asks at mount and then every SPEECH_POLL_MS; a button's own change shows until the next answer. */
export function useSpeechPlayback(): SpeechPlayback {
  const [speaking, setSpeaking] = useState(false);
  const [paused, setPaused] = useState(false);

  useEffect(() => {
    let alive = true;
    const poll = async () => {
      const state = await getSpeechPlaybackState();
      if (!alive) return;
      setSpeaking(state.active === true);
      setPaused(state.paused === true);
    };
    void poll();
    const timer = window.setInterval(() => void poll(), SPEECH_POLL_MS);
    return () => {
      alive = false;
      window.clearInterval(timer);
    };
  }, []);

  return { speaking, paused, playing: speaking || paused, setSpeaking, setPaused };
}
