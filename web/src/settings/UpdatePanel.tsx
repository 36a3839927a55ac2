// The about box's update row on the desktop: version badge, update now, manual download, check,
// and the message of the last action.

import { useState } from 'react';
import { CircleAlert, CircleCheck, Download, RefreshCw } from 'lucide-react';
import { applyStagedUpdateNow, checkForUpdatesNow, openExternalUrl } from '../bridge/commands';
import { APP_VERSION } from '../config';
import type { UpdateStatus } from '../types';
import {
  checkFailureMessage,
  checkResultMessage,
  manualDownloadLabel,
  manualDownloadUrl,
  updateErrorMessage,
  type UpdateMessage,
} from './updateTexts';

interface UpdatePanelProps {
  updStatus?: UpdateStatus;
  onStatus(status: UpdateStatus): void;
}

const MESSAGE_STYLE: Record<UpdateMessage['kind'], string> = {
  success: 'text-[light-dark(#15803d,#4ade80)] bg-[#15803d1a]',
  error: 'text-[light-dark(#b91c1c,#f87171)] bg-[#b91c1c1a]',
  info: 'text-brand bg-[#0284c71a]',
};

const buttonClass =
  'inline-flex items-center gap-2 rounded-lg border border-border-subtle bg-surface-elevated px-3 py-1.5 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';

export function UpdatePanel({ updStatus, onStatus }: UpdatePanelProps) {
  const [checking, setChecking] = useState(false);
  const [updating, setUpdating] = useState(false);
  // Until the first action the panel shows why the last check failed, if it did.
  const [message, setMessage] = useState<UpdateMessage | null | undefined>(undefined);
  const shown = message === undefined ? checkFailureMessage(updStatus) : message;
  const busy = checking || updating;
  const current = updStatus?.currentVersion ?? APP_VERSION;
  const latest = updStatus?.latestVersion ?? APP_VERSION;

  const updateNow = async () => {
    setUpdating(true);
    try {
      setMessage({ kind: 'info', text: `Klargjør og installerer v${latest}...` });
      let status = updStatus;
      if (!status?.readyToInstall) {
        setMessage({ kind: 'info', text: `Laster ned oppdatering (v${latest})...` });
        status = await checkForUpdatesNow();
        onStatus(status);
      }
      if (!status.readyToInstall) {
        setMessage(
          checkFailureMessage(status) ?? {
            kind: 'error',
            text: 'Kunne ikke klargjøre oppdatering automatisk. Prøv manuell nedlasting.',
          },
        );
        return;
      }
      setMessage({ kind: 'success', text: 'Installerer og starter Lumora på nytt...' });
      if (!(await applyStagedUpdateNow())) {
        setMessage({
          kind: 'error',
          text: 'Kunne ikke starte oppdateringsprogrammet automatisk. Prøv manuell nedlasting.',
        });
      }
    } catch (err) {
      setMessage(updateErrorMessage(err));
    } finally {
      setUpdating(false);
    }
  };

  const check = async () => {
    setMessage(null);
    setChecking(true);
    try {
      const status = await checkForUpdatesNow();
      onStatus(status);
      setMessage(checkResultMessage(status));
    } finally {
      setChecking(false);
    }
  };

  const download = () => {
    if (updStatus) void openExternalUrl(manualDownloadUrl(updStatus));
  };

  return (
    <div className="mt-3 flex flex-col gap-2">
      <div className="flex flex-wrap items-center gap-2">
        <span className="rounded-lg bg-brand px-2 py-1 text-sm font-bold text-white">
          v{current}
          {updStatus?.isPortable ? ' (Portabel)' : ''}
        </span>
        {updStatus?.updateAvailable && !updStatus.isPortable && (
          <button type="button" disabled={busy} onClick={() => void updateNow()} className={buttonClass}>
            <RefreshCw size={16} aria-hidden className={updating ? 'animate-spin' : ''} />
            {updating ? 'Oppdaterer nå...' : `Oppdater nå til v${latest}`}
          </button>
        )}
        {updStatus?.updateAvailable && (
          <button
            type="button"
            title="Last ned komplett installasjonsfil manuelt i nettleseren"
            onClick={download}
            className={buttonClass}
          >
            <Download size={16} aria-hidden />
            {manualDownloadLabel(updStatus)}
          </button>
        )}
        <button type="button" disabled={busy} onClick={() => void check()} className={buttonClass}>
          <RefreshCw size={16} aria-hidden className={checking ? 'animate-spin' : ''} />
          {checking ? 'Sjekker...' : 'Sjekk oppdatering'}
        </button>
      </div>
      <div role="status" aria-live="polite">
        {shown && (
          <p className={`flex items-center gap-2 rounded-lg px-3 py-2 text-sm font-semibold ${MESSAGE_STYLE[shown.kind]}`}>
            {shown.kind === 'error' ? (
              <CircleAlert size={16} aria-hidden />
            ) : shown.kind === 'success' ? (
              <CircleCheck size={16} aria-hidden />
            ) : null}
            {shown.text}
          </p>
        )}
      </div>
    </div>
  );
}
