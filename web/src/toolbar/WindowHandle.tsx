// The left end of the toolbar row: the grip that moves the window and the logo that shrinks it to micro.

import { GripVertical } from 'lucide-react';
import { startWindowDrag } from '../bridge/commands';
import { AppLogo } from './AppLogo';
import { useDragOrClick } from './press';

export function WindowHandle({
  examActive,
  networkOff = false,
  onEnterMicro,
}: {
  examActive: boolean;
  networkOff?: boolean;
  onEnterMicro(): void;
}) {
  const logoPress = useDragOrClick(onEnterMicro);
  return (
    <>
      <span
        aria-label="Flytt Lumora-vinduet"
        title="Klikk og dra for å flytte vinduet fritt på skjermen"
        role="button"
        tabIndex={-1}
        onMouseDown={(e) => {
          if (e.button !== 0) return;
          e.preventDefault();
          void startWindowDrag();
        }}
        className="inline-flex h-9 w-5 shrink-0 cursor-grab items-center justify-center text-text-secondary"
      >
        <GripVertical size={18} aria-hidden />
      </span>
      <button
        type="button"
        aria-label="Minimer til kun flytende logo"
        title="Klikk for kun logo • Dra for å flytte"
        onMouseDown={logoPress.onMouseDown}
        onClick={logoPress.onClick}
        className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-xl p-0"
      >
        <AppLogo size={36} examMode={examActive} networkOff={networkOff} showStatusDot />
      </button>
    </>
  );
}
