import { Settings } from 'lucide-react';
import { ToolButton } from './ToolButton';

export function SettingsButton({ settingsOpen, onOpenSettings }: { settingsOpen: boolean; onOpenSettings(): void }) {
  return (
    <ToolButton
      label={settingsOpen ? 'Lukk innstillinger' : 'Åpne innstillinger'}
      title={settingsOpen ? 'Lukk innstillinger og gå tilbake til ordbok' : 'Innstillinger: Velg språk, stemmer og skrift'}
      look={settingsOpen ? 'brand' : 'plain'}
      pressed={settingsOpen}
      onAction={onOpenSettings}
    >
      <Settings size={18} aria-hidden />
    </ToolButton>
  );
}
