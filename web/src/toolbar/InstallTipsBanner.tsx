// Install tips for tablets and Chromebooks; only in a browser that does not already run the page as an app.

import { useEffect, useState } from 'react';
import { Download, Share, Smartphone, X } from 'lucide-react';
import { detectDesktopApp } from '../bridge/native';
import { SESSION_KEYS, readSession, writeSession } from '../settings/storage';

interface InstallPromptEvent extends Event {
  prompt(): Promise<void>;
  userChoice: Promise<{ outcome: 'accepted' | 'dismissed' }>;
}

function runsAsInstalledApp(): boolean {
  const standalone = typeof window.matchMedia === 'function' && window.matchMedia('(display-mode: standalone)').matches;
  return standalone || (navigator as Navigator & { standalone?: boolean }).standalone === true;
}

export function isAppleTablet(userAgent: string, platform: string, maxTouchPoints: number): boolean {
  return /iPad|iPhone|iPod/.test(userAgent) || (platform === 'MacIntel' && maxTouchPoints > 1);
}

export function InstallTipsBanner() {
  const [hidden, setHidden] = useState(
    () => detectDesktopApp() || runsAsInstalledApp() || readSession(SESSION_KEYS.pwaBannerClosed) === 'true',
  );
  const [promptEvent, setPromptEvent] = useState<InstallPromptEvent | null>(null);

  useEffect(() => {
    if (detectDesktopApp()) return;
    const onPrompt = (e: Event) => {
      e.preventDefault();
      setPromptEvent(e as InstallPromptEvent);
    };
    window.addEventListener('beforeinstallprompt', onPrompt);
    return () => window.removeEventListener('beforeinstallprompt', onPrompt);
  }, []);

  if (hidden) return null;

  const apple = isAppleTablet(navigator.userAgent, navigator.platform, navigator.maxTouchPoints ?? 0);
  const close = () => {
    writeSession(SESSION_KEYS.pwaBannerClosed, 'true');
    setHidden(true);
  };
  const install = async () => {
    if (!promptEvent) return;
    await promptEvent.prompt();
    const choice = await promptEvent.userChoice;
    if (choice.outcome === 'accepted') {
      setPromptEvent(null);
      setHidden(true);
    }
  };

  return (
    <aside className="mb-3 flex items-start gap-3 rounded-xl border border-border-subtle bg-surface-card px-4 py-3 text-sm text-text-primary">
      <span className="mt-0.5 text-brand">{apple ? <Share size={18} aria-hidden /> : <Smartphone size={18} aria-hidden />}</span>
      <div className="min-w-0 flex-1">
        {apple ? (
          <p>
            <strong>Installer på iPad (Offline):</strong>{' '}
            1. Trykk på Del-ikonet øverst i Safari → 2. Velg «Legg til på Hjem-skjerm» → 3. Bruk Split View (•••) ved siden av Word/Pages.
          </p>
        ) : (
          <p>
            <strong>Installer på Chromebook / Android (Offline):</strong>{' '}
            {promptEvent
              ? 'Klikk på knappen til høyre for å legge Lumora som egen app på maskinen/nettbrettet.'
              : '1. Klikk på Installer-ikonet (skjerm med pil ned) i adressefeltet eller menyen (⋮) i Chrome → 2. Velg «Installer app».'}
          </p>
        )}
      </div>
      {!apple && promptEvent && (
        <button
          type="button"
          onClick={install}
          className="inline-flex shrink-0 items-center gap-1.5 rounded-lg bg-brand px-3 py-1.5 font-semibold text-white"
        >
          <Download size={16} aria-hidden />
          Installer app nå
        </button>
      )}
      <button
        type="button"
        onClick={close}
        aria-label="Lukk installasjonstips"
        className="shrink-0 rounded-lg p-1 text-text-secondary hover:bg-surface-elevated"
      >
        <X size={16} aria-hidden />
      </button>
    </aside>
  );
}
