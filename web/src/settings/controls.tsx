// Controls the settings panels share: a checkbox row with its explanation, and the slider for
// the number of caret-popup suggestions.

import { useId } from 'react';
import type { FeatureToggles } from './storage';
import {
  clampSuggestionCount,
  shownSuggestionCount,
  SUGGESTION_COUNT_MAX,
  SUGGESTION_COUNT_MIN,
} from './settingsTables';

export function CheckboxRow({
  label,
  description,
  checked,
  onChange,
}: {
  label: string;
  description: string;
  checked: boolean;
  onChange(on: boolean): void;
}) {
  const id = useId();
  return (
    <div className="flex items-start gap-3 rounded-xl border border-border-subtle bg-surface-elevated/40 p-3">
      <input
        id={id}
        type="checkbox"
        checked={checked}
        onChange={(e) => onChange(e.target.checked)}
        aria-describedby={`${id}-text`}
        className="mt-1 size-5 shrink-0"
      />
      <label htmlFor={id} className="min-w-0 cursor-pointer">
        <span className="block font-semibold">{label}</span>
        <span id={`${id}-text`} className="block text-sm text-text-secondary">
          {description}
        </span>
      </label>
    </div>
  );
}

export function SuggestionCountSlider({
  description,
  toggles,
  onChangeFeatureToggles,
}: {
  description: string;
  toggles: FeatureToggles;
  onChangeFeatureToggles(toggles: FeatureToggles): void;
}) {
  const id = useId();
  const count = shownSuggestionCount(toggles);
  return (
    <div className="rounded-xl border border-border-subtle bg-surface-elevated/40 p-3">
      <div className="flex items-center justify-between gap-3">
        <label htmlFor={id} className="font-semibold">
          Antall ordforslag i skrivestøtte
        </label>
        <span className="rounded-lg bg-brand px-2 py-0.5 text-sm font-bold text-white">{count} ord</span>
      </div>
      <p id={`${id}-text`} className="text-sm text-text-secondary">
        {description}
      </p>
      <input
        id={id}
        type="range"
        min={SUGGESTION_COUNT_MIN}
        max={SUGGESTION_COUNT_MAX}
        step={1}
        value={count}
        aria-describedby={`${id}-text`}
        onChange={(e) =>
          onChangeFeatureToggles({ ...toggles, liveTypingSuggestionCount: clampSuggestionCount(e.target.value) })
        }
        className="mt-2 w-full"
      />
    </div>
  );
}
