import { Keyboard } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function LiveTypingButton({ enabled, onToggle }: { enabled: boolean; onToggle(on: boolean): void }) {
  return (
    <ToolButton
      label={enabled ? 'Skrivestøtte: PÅ' : 'Skrivestøtte: AV'}
      title={
        enabled
          ? 'Skrivestøtte: PÅ (viser ordforslag ved skrivemarkøren i Word og nettleser)'
          : 'Skrivestøtte: AV (klikk for å slå på ordforslag)'
      }
      look={enabled ? 'verb' : 'plain'}
      pressed={enabled}
      onAction={() => onToggle(!enabled)}
    >
      <Keyboard size={18} aria-hidden />
    </ToolButton>
  );
}
