import { X } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function CloseButton({ onClose }: { onClose(): void }) {
  return (
    <ToolButton
      label="Lukk verktøylinje"
      title="Lukk / skjul til systemstatusfeltet (avslutt helt med Ctrl+Q)"
      onAction={onClose}
    >
      <X size={18} aria-hidden />
    </ToolButton>
  );
}
