import { Pin } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function PinButton({ alwaysOnTopFull, onToggle }: { alwaysOnTopFull: boolean; onToggle(): void }) {
  return (
    <ToolButton
      label="Fest vindu øverst"
      title={
        alwaysOnTopFull ? 'Vinduet flyter alltid øverst (klikk for å slå av)' : 'Fest vinduet alltid øverst over andre programmer'
      }
      look={alwaysOnTopFull ? 'brand' : 'plain'}
      pressed={alwaysOnTopFull}
      onAction={onToggle}
    >
      <Pin size={18} aria-hidden />
    </ToolButton>
  );
}
