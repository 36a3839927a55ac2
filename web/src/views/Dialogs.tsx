// The help and privacy dialogs in their basic form: the frame, the title and the ways to close.

import { useEffect, useId, useRef, type MouseEvent } from 'react';
import { CircleHelp, ShieldCheck, X } from 'lucide-react';

export function HelpDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const titleId = useId();
  if (!open) return null;
  const onLayer = (e: MouseEvent) => {
    if (e.target === e.currentTarget) onClose();
  };
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      onClick={onLayer}
      className="fixed inset-0 z-[100] flex items-center justify-center bg-black/75 p-4"
    >
      <div className="flex max-h-[90vh] w-full max-w-[768px] flex-col overflow-y-auto rounded-2xl border-2 border-brand bg-surface-card p-5 text-text-primary">
        <header className="flex items-start gap-3">
          <CircleHelp size={24} aria-hidden className="text-brand" />
          <div className="min-w-0 flex-1">
            <h2 id={titleId} className="text-xl font-bold">
              Hjelp og Brukerveiledning for Lumora
            </h2>
            <p className="text-sm text-text-secondary">
              Enkel oversikt over visningsmoduser, 20 språk, ordforklaringer, opplesning og bruk på prøver
            </p>
          </div>
          <button type="button" aria-label="Lukk hjelpemeny" onClick={onClose} className="rounded-lg p-1 hover:bg-surface-elevated">
            <X size={18} aria-hidden />
          </button>
        </header>
        <footer className="mt-5 flex justify-end">
          <button type="button" onClick={onClose} className="rounded-lg bg-brand px-4 py-2 font-semibold text-white">
            Lukk brukerveiledning
          </button>
        </footer>
      </div>
    </div>
  );
}

export function PrivacyDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const ref = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  useEffect(() => {
    const dialog = ref.current;
    if (!dialog || typeof dialog.showModal !== 'function') return;
    if (open && !dialog.open) dialog.showModal();
    if (!open && dialog.open) dialog.close();
  }, [open]);
  // A click on the backdrop reaches the dialog element itself, outside its box.
  const onBackdrop = (e: MouseEvent<HTMLDialogElement>) => {
    if (e.target !== e.currentTarget) return;
    const box = e.currentTarget.getBoundingClientRect();
    const inside = e.clientX >= box.left && e.clientX <= box.right && e.clientY >= box.top && e.clientY <= box.bottom;
    if (!inside) onClose();
  };
  return (
    <dialog
      ref={ref}
      aria-labelledby={titleId}
      onClose={onClose}
      onClick={onBackdrop}
      className="m-auto w-full max-w-[672px] rounded-2xl border-2 border-border-subtle bg-surface-card p-5 text-text-primary"
    >
      <header className="flex items-center gap-3">
        <ShieldCheck size={22} aria-hidden className="text-brand" />
        <h2 id={titleId} className="flex-1 text-xl font-bold">
          Personvern og åpne lisenser
        </h2>
        <button
          type="button"
          aria-label="Lukk personvern og lisenser"
          onClick={onClose}
          className="rounded-lg p-1 hover:bg-surface-elevated"
        >
          <X size={18} aria-hidden />
        </button>
      </header>
    </dialog>
  );
}
