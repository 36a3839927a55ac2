import { Square } from 'lucide-react';
import type { SpeechPlayback } from './useSpeechPlayback';
import { ToolButton } from './ToolButton';

export function StopButton({ playback, onStopSpeech }: { playback: SpeechPlayback; onStopSpeech(): void }) {
  const { playing } = playback;
  return (
    <ToolButton
      label="Stopp opplesing"
      title="Stopp pågående opplesning helt (Esc)"
      look={playing ? 'red' : 'plain'}
      dimmed={!playing}
      onAction={() => {
        if (!playing) return;
        playback.setSpeaking(false);
        playback.setPaused(false);
        onStopSpeech();
      }}
    >
      <Square size={16} aria-hidden />
    </ToolButton>
  );
}
