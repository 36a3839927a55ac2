// Reading aloud from the main window: the search word or a suggestion, the selected text in another
// program, and the "Leser opp" preview of what was read last.

import { useCallback, useRef, useState } from 'react';
import { speakSelectedText, speakText, stopSpeech } from '../bridge/commands';
import { errorText } from '../bridge/native';
import { ACCESSIBILITY_HINT } from '../hints';
import { speechLanguage } from '../lang/languages';
import type { AppSettings } from '../settings/useAppSettings';
import type { SpeechPlaybackState } from '../types';

export const PREVIEW_LENGTH = 120;

interface ReadState {
  /** The last read text, or a status text; the save button exports it. */
  preview: string | null;
  status: boolean;
  /** The request that set the preview. */
  owner: number;
  /** The latest request, and where its text stands: its command is still out, it has been
   *  handed to the program (playing until the playback state says otherwise), or nothing plays it. */
  latest: number;
  phase: 'asked' | 'handed' | 'over';
}

const START: ReadState = { preview: null, status: false, owner: 0, latest: 0, phase: 'over' };

export type ReadAloud = ReturnType<typeof useReadAloud>;

/** `askPermission` hears a blank selection, which on some hosts means reading it was not allowed. */
export function useReadAloud(settings: AppSettings, notify: (text: string) => void, askPermission: () => void) {
  const [read, setRead] = useState<ReadState>(START);
  const nextId = useRef(0);

  const ask = (preview?: string) => {
    const id = ++nextId.current;
    setRead((r) => ({
      ...(preview === undefined ? r : { ...r, preview, status: false, owner: id }),
      latest: id,
      phase: 'asked',
    }));
    return id;
  };
  // Changes made only while `id` is still the latest request.
  const settle = (id: number, change: Partial<ReadState>) =>
    setRead((r) => (r.latest === id ? { ...r, ...change } : r));

  const readSelection = async () => {
    const id = ask();
    try {
      const text = ((await speakSelectedText(settings.speechRateRef.current, speechLanguage(settings.activeForeignLang))) ?? '').trim();
      if (text !== '') {
        settle(id, { preview: text.slice(0, PREVIEW_LENGTH), status: false, owner: id, phase: 'handed' });
      } else {
        if (id === nextId.current) askPermission();
        settle(id, { preview: ACCESSIBILITY_HINT, status: true, owner: id, phase: 'over' });
      }
    } catch (err) {
      // Nothing is read: the reason goes to the status tooltip, never after "Leser opp".
      if (id === nextId.current) notify(errorText(err, 'Feil: Kunne ikke lese markert tekst.'));
      settle(id, { phase: 'over' });
    }
  };

  const stop = () => {
    const id = ++nextId.current;
    setRead({ ...START, latest: id });
    void stopSpeech();
  };

  const speak = async (text: string, lang = 'no') => {
    const id = ask(text.slice(0, PREVIEW_LENGTH));
    const problem = await speakText(text, settings.speechRateRef.current, lang);
    if (problem && id === nextId.current) notify(problem);
    settle(id, { phase: problem ? 'over' : 'handed' });
  };

  /** Every playback answer: once the text is handed over, an answer that nothing plays ends it. */
  const onSpeechState = useCallback((state: SpeechPlaybackState) => {
    if (state.active === true || state.paused === true) return;
    setRead((r) => (r.phase === 'handed' ? { ...r, phase: 'over' } : r));
  }, []);

  // A status text stays until the next reading; a read text shows while it is being read.
  const shown = read.status || (read.owner === read.latest && read.phase !== 'over');
  return {
    lastReadPreview: read.preview,
    readingLine: read.preview !== null && shown ? read.preview : null,
    onSpeechState,
    readSelection,
    stopSpeech: stop,
    speak: (text: string, lang?: string) => void speak(text, lang),
  };
}
