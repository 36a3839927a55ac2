import { MousePointerClick } from 'lucide-react';
import type { SpeechPlayback } from './useSpeechPlayback';
import { ToolButton } from './ToolButton';

export function ReadSelectionButton({ playback, onReadSelection }: { playback: SpeechPlayback; onReadSelection(): void }) {
  return (
    <ToolButton
      label="Les markert tekst"
      title="Les markert tekst i Word, nettleser eller PDF"
      look="noun"
      onAction={() => {
        playback.setPaused(false);
        playback.setSpeaking(true);
        onReadSelection();
      }}
    >
      <MousePointerClick size={18} aria-hidden />
    </ToolButton>
  );
}
