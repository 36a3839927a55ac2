// The micro layout: the logo alone; a click opens the toolbar again, a drag moves the window.

import { AppLogo } from './AppLogo';
import { useDragOrClick } from './press';

export function MicroLogo({ examActive, onLeaveMicro }: { examActive: boolean; onLeaveMicro(): void }) {
  const press = useDragOrClick(onLeaveMicro);
  return (
    <button
      type="button"
      title="Klikk for å åpne verktøylinjen • Dra for å flytte på skjermen"
      aria-label="Åpne Lumora verktøylinje"
      onMouseDown={press.onMouseDown}
      onClick={press.onClick}
      className="inline-flex h-16 w-16 items-center justify-center rounded-2xl bg-transparent p-0"
    >
      <AppLogo size={60} examMode={examActive} title="" />
    </button>
  );
}
