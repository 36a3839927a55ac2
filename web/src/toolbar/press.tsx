// Click rules of the toolbar. Action buttons act on the primary mouse-down, so the search box keeps
// the focus and a press works even while the window is being activated; the click that follows is
// then ignored, however late a busy machine delivers it (a mouse click counts its presses in
// `detail`). Keyboard activation (a click without a mouse-down, `detail` 0) acts as usual.

import { createContext, useContext, useRef, type ButtonHTMLAttributes, type MouseEvent } from 'react';
import { startWindowDrag } from '../bridge/commands';

/** Clears the toolbar's status tooltip; every press does that first. */
export const PressContext = createContext<() => void>(() => {});

export const CLICK_AFTER_PRESS_MS = 450;
export const DRAG_THRESHOLD_PX = 3;

type ActionButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onClick' | 'onMouseDown'> & {
  onAction: () => void;
  /** Keep the press from reaching surrounding handlers (lists inside the toolbar). */
  stopPropagation?: boolean;
};

export function ActionButton({ onAction, stopPropagation = false, type = 'button', ...rest }: ActionButtonProps) {
  const clearStatus = useContext(PressContext);
  const pressedAt = useRef<number | null>(null);

  const onMouseDown = (e: MouseEvent<HTMLButtonElement>) => {
    if (e.button !== 0) return;
    e.preventDefault();
    if (stopPropagation) e.stopPropagation();
    clearStatus();
    pressedAt.current = performance.now();
    onAction();
  };
  const onClick = (e: MouseEvent<HTMLButtonElement>) => {
    if (stopPropagation) e.stopPropagation();
    const at = pressedAt.current;
    pressedAt.current = null;
    if (at !== null && (e.detail > 0 || performance.now() - at < CLICK_AFTER_PRESS_MS)) return;
    clearStatus();
    onAction();
  };
  return <button type={type} {...rest} onMouseDown={onMouseDown} onClick={onClick} />;
}

/**
 * Drag-or-click: moving the pointer more than 3 pixels from the press starts one native window
 * drag; the click that ends the gesture then does nothing. A press without movement is a click.
 */
export function useDragOrClick(action: () => void) {
  const clearStatus = useContext(PressContext);
  const gesture = useRef({ dragged: false, release: () => {} });

  const onMouseDown = (e: MouseEvent<HTMLElement>) => {
    if (e.button !== 0) return;
    e.preventDefault();
    clearStatus();
    gesture.current.release();
    const startX = e.clientX;
    const startY = e.clientY;
    const state = gesture.current;
    state.dragged = false;
    const onMove = (ev: globalThis.MouseEvent) => {
      if (Math.abs(ev.clientX - startX) > DRAG_THRESHOLD_PX || Math.abs(ev.clientY - startY) > DRAG_THRESHOLD_PX) {
        state.dragged = true;
        release();
        void startWindowDrag();
      }
    };
    const release = () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', release);
      state.release = () => {};
    };
    state.release = release;
    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', release);
  };
  const onClick = () => {
    const dragged = gesture.current.dragged;
    gesture.current.dragged = false;
    if (!dragged) action();
  };
  return { onMouseDown, onClick };
}

/** Pressing the element itself (not a control inside it) with the primary button drags the window. */
export function dragRegionMouseDown(e: MouseEvent<HTMLElement>) {
  if (e.button !== 0 || e.target !== e.currentTarget) return;
  e.preventDefault();
  void startWindowDrag();
}
