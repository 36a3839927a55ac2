import { CircleHelp } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function HelpButton({ onOpenHelp }: { onOpenHelp(): void }) {
  return (
    <ToolButton label="Åpne hjelp" title="Brukerveiledning og hjelp (?)" onAction={onOpenHelp}>
      <CircleHelp size={18} aria-hidden />
    </ToolButton>
  );
}
