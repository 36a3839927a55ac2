export function StatusTooltip({ text }: { text: string }) {
  return (
    <div
      role="tooltip"
      className="mx-auto mt-1 w-fit max-w-full rounded-lg border border-border-subtle bg-surface-elevated px-3 py-1.5 text-xs text-text-primary shadow-lg"
    >
      {text}
    </div>
  );
}
