// The square toolbar button every toolbar action uses, and the thin line between button groups.

import type { ReactNode } from 'react';
import { ActionButton } from '../press';

export type Look = 'plain' | 'brand' | 'noun' | 'verb' | 'adj' | 'red';

const LOOKS: Record<Look, string> = {
  plain: 'bg-surface-elevated border-border-subtle text-text-primary',
  brand: 'bg-brand border-brand text-white',
  noun: 'bg-noun-bg border-noun-border text-noun-text',
  verb: 'bg-verb-bg border-verb-border text-verb-text',
  adj: 'bg-adj-bg border-adj-border text-adj-text',
  red: 'bg-[#dc2626] border-[#dc2626] text-white',
};

export function ToolButton({
  label,
  title,
  look = 'plain',
  dimmed = false,
  pressed,
  onAction,
  children,
}: {
  label: string;
  title: string;
  look?: Look;
  dimmed?: boolean;
  pressed?: boolean;
  onAction(): void;
  children: ReactNode;
}) {
  return (
    <ActionButton
      aria-label={label}
      title={title}
      aria-pressed={pressed}
      onAction={onAction}
      className={`inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-xl border ${LOOKS[look]} ${dimmed ? 'opacity-40' : ''}`}
    >
      {children}
    </ActionButton>
  );
}

export const Separator = () => <span aria-hidden className="mx-0.5 h-6 w-px shrink-0 bg-border-subtle" />;
