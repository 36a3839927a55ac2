import { Eye } from 'lucide-react';
import type { FeatureToggles } from '../../settings/storage';
import { ToolButton } from './ToolButton';

export function FocusButton({ toggles: t, onChange }: { toggles: FeatureToggles; onChange(t: FeatureToggles): void }) {
  return (
    <ToolButton
      label="Fokusmodus"
      title="Fokusmodus: Fremhevet lesefokus, leddeling og opplesning når du blar"
      look={t.focusMode ? 'brand' : 'plain'}
      pressed={t.focusMode === true}
      onAction={() => onChange({ ...t, focusMode: !t.focusMode })}
    >
      <Eye size={18} aria-hidden />
    </ToolButton>
  );
}
