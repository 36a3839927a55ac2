// Expands the compact pill to the full window, or shrinks the full window to the pill.

import { Maximize2, Minimize2 } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function LayoutButton({ compactMode, onExpand, onToggleCompact }: { compactMode: boolean; onExpand(): void; onToggleCompact(): void }) {
  if (compactMode) {
    return (
      <ToolButton label="Utvid til full ordbokvisning" title="Utvid til full ordbokvisning" look="brand" onAction={onExpand}>
        <Maximize2 size={18} aria-hidden />
      </ToolButton>
    );
  }
  return (
    <ToolButton
      label="Krymp til kompakt 1-linjes pille"
      title="Minimer til kompakt 1-linjes pille øverst på skjermen"
      look="brand"
      onAction={onToggleCompact}
    >
      <Minimize2 size={18} aria-hidden />
    </ToolButton>
  );
}
