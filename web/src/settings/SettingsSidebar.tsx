// The settings view's left column: the brand badge, the five tabs and two promises at the bottom.

import { SETTINGS_TABS, type SettingsTabId } from './settingsTables';

interface SettingsSidebarProps {
  activeTab: SettingsTabId;
  onSelectTab(tab: SettingsTabId): void;
}

export function SettingsSidebar({ activeTab, onSelectTab }: SettingsSidebarProps) {
  return (
    <nav
      aria-label="Innstillingskategorier"
      className="flex shrink-0 flex-col gap-4 border-b border-border-subtle p-4 md:w-[224px] md:border-r md:border-b-0"
    >
      <div className="flex items-center gap-3">
        <span className="flex size-10 items-center justify-center rounded-xl bg-brand text-sm font-extrabold text-white">
          LU
        </span>
        <div>
          <div className="font-bold">Lumora</div>
          <div className="text-sm text-text-secondary">Innstillinger</div>
        </div>
      </div>
      <div role="tablist" aria-orientation="vertical" className="flex flex-col gap-1.5">
        {SETTINGS_TABS.map(({ id, label, description, icon: Icon }) => {
          const selected = id === activeTab;
          return (
            <button
              key={id}
              type="button"
              role="tab"
              id={`settings-tab-${id}`}
              aria-selected={selected}
              aria-controls="settings-panel"
              onClick={() => onSelectTab(id)}
              className={`flex items-start gap-3 rounded-xl border-2 px-3 py-2 text-left ${
                selected
                  ? 'border-brand bg-surface-elevated text-brand'
                  : 'border-transparent text-text-primary hover:bg-surface-elevated'
              }`}
            >
              <Icon size={20} aria-hidden className="mt-0.5 shrink-0" />
              <span className="min-w-0">
                <span className="block font-semibold">{label}</span>
                <span className="hidden text-xs text-text-secondary min-[420px]:block">{description}</span>
              </span>
            </button>
          );
        })}
      </div>
      <div className="mt-auto hidden text-xs text-text-secondary md:block">
        <p className="font-semibold text-text-primary">100 % Offline-først</p>
        <p>Tilrettelagt for skole og eksamen</p>
      </div>
    </nav>
  );
}
