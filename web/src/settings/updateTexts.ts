// The update panel's rules that need no screen: the manual-download label, the address it opens,
// and the message after a check.

import { errorText } from '../bridge/native';
import { DOWNLOAD_PAGE_URL } from '../config';
import type { UpdateStatus } from '../types';

export type UpdateMessageKind = 'info' | 'success' | 'error';
export interface UpdateMessage {
  kind: UpdateMessageKind;
  text: string;
}

// Longest ending first, so ".tar.gz" is not read as a plain ".gz".
const DOWNLOAD_ENDINGS: readonly [string, string][] = [
  ['.exe', 'Manuell nedlasting (.exe)'],
  ['.msi', 'Manuell nedlasting (.msi)'],
  ['.zip', 'Last ned ZIP'],
  ['.dmg', 'Manuell nedlasting (.dmg)'],
  ['.deb', 'Manuell nedlasting (.deb)'],
  ['.appimage', 'Manuell nedlasting (.AppImage)'],
  ['.tar.gz', 'Manuell nedlasting (.tar.gz)'],
];

export function manualDownloadLabel(status: UpdateStatus): string {
  if (status.isPortable) return `Last ned ZIP (v${status.latestVersion.trim()})`;
  const url = (status.downloadUrl ?? '').toLowerCase();
  const known = DOWNLOAD_ENDINGS.find(([ending]) => url.endsWith(ending));
  return known ? known[1] : 'Manuell nedlasting (Linux)';
}

/**
 * The address the manual download opens. A link from the update feed is opened only when it is
 * https; without one (or with any other kind) the download page opens instead.
 */
export function manualDownloadUrl(status: UpdateStatus): string {
  const url = (status.downloadUrl ?? '').trim();
  if (url !== '') {
    try {
      if (new URL(url).protocol === 'https:') return url;
    } catch {
      // not an address: the download page below
    }
  }
  return DOWNLOAD_PAGE_URL;
}

/**
 * Why the last check found no usable update, when it failed: the native side keeps the reason in
 * the status's notes, beginning with this text.
 */
export const CHECK_FAILED_PREFIX = 'Oppdatering feilet: ';

export function checkFailureMessage(status: UpdateStatus | undefined): UpdateMessage | null {
  const notes = status?.releaseNotes;
  return notes?.startsWith(CHECK_FAILED_PREFIX) ? { kind: 'error', text: notes } : null;
}

/** What a finished check tells, in order of priority; a failed check says why. */
export function checkResultMessage(status: UpdateStatus): UpdateMessage {
  const failed = checkFailureMessage(status);
  if (failed) return failed;
  const v = status.latestVersion;
  if (status.isPortable && status.updateAvailable) {
    return { kind: 'info', text: `Ny portabel versjon v${v} er tilgjengelig for nedlasting.` };
  }
  if (status.readyToInstall) return { kind: 'success', text: `Ny versjon v${v} er klargjort! Klikk «Oppdater nå».` };
  if (status.updateAvailable) return { kind: 'info', text: `Ny versjon v${v} er tilgjengelig! Klikk «Oppdater nå».` };
  return { kind: 'success', text: `Du har den nyeste versjonen (v${status.currentVersion}).` };
}

/** "Feil: {message}. Prøv manuell nedlasting." */
export function updateErrorMessage(err: unknown): UpdateMessage {
  const message = errorText(err, 'ukjent feil');
  return { kind: 'error', text: `Feil: ${message}. Prøv manuell nedlasting.` };
}
