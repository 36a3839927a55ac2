import { Pause, Play } from 'lucide-react';
import { togglePauseSpeech } from '../../bridge/commands';
import type { SpeechPlayback } from './useSpeechPlayback';
import { ToolButton } from './ToolButton';

export function PauseButton({ playback }: { playback: SpeechPlayback }) {
  const { paused, playing } = playback;
  return (
    <ToolButton
      label={paused ? 'Fortsett opplesing' : 'Sett opplesing på pause'}
      title={paused ? 'Fortsett opplesningen der du slapp' : 'Sett opplesningen på pause (klikk igjen for å fortsette)'}
      look="adj"
      dimmed={!playing}
      onAction={async () => {
        if (!playing) return;
        playback.setPaused(await togglePauseSpeech());
      }}
    >
      {paused ? <Play size={18} aria-hidden /> : <Pause size={18} aria-hidden />}
    </ToolButton>
  );
}
