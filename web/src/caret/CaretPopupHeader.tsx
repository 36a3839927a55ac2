// The caret popup's head: the drag handle, and the switches for compact rows and a fixed place.

import type { MouseEvent } from 'react';
import { GripVertical, Pin, PinOff } from 'lucide-react';
import { ActionButton } from '../toolbar/press';

interface CaretPopupHeaderProps {
  compact: boolean;
  pinned: boolean;
  onStartDrag(e: MouseEvent): void;
  onToggleCompact(): void;
  onTogglePinned(): void;
}

const headerButton = 'rounded-md border px-2 py-0.5 text-[11px] font-semibold leading-4 hover:bg-surface-elevated';

export function CaretPopupHeader({ compact, pinned, onStartDrag, onToggleCompact, onTogglePinned }: CaretPopupHeaderProps) {
  return (
    <div className="mb-1 flex items-center gap-1">
      <button
        type="button"
        tabIndex={-1}
        aria-label="Flytt forslagsfeltet"
        title="Klikk og dra for å flytte forslagsfeltet manuelt"
        onMouseDown={onStartDrag}
        className="flex cursor-grab items-center gap-1 text-xs font-semibold text-text-secondary"
      >
        <GripVertical size={14} aria-hidden />
        Ordforslag
      </button>
      <span className="ml-auto" />
      <ActionButton
        onAction={onToggleCompact}
        title={
          compact
            ? 'Kompakt visning er aktiv. Klikk for full visning med ordforklaringer.'
            : 'Full visning er aktiv. Klikk for kompakt visning med kun ord og hurtighandlinger.'
        }
        className={`${headerButton} ${compact ? 'border-brand text-brand' : 'border-border-subtle text-text-secondary'}`}
      >
        {compact ? 'Full' : 'Kompakt'}
      </ActionButton>
      <ActionButton
        onAction={onTogglePinned}
        title={
          pinned
            ? 'Fast plassering på skjermen. Klikk for å følge skrivemerket.'
            : 'Følger skrivemerket. Klikk eller dra for å låse til fast plassering.'
        }
        className={`${headerButton} flex items-center gap-1 border-border-subtle ${pinned ? 'text-brand' : 'text-text-secondary'}`}
      >
        {pinned ? <Pin size={12} aria-hidden style={{ transform: 'rotate(45deg)' }} /> : <PinOff size={12} aria-hidden />}
        {pinned ? 'Låst' : 'Følg markør'}
      </ActionButton>
    </div>
  );
}
