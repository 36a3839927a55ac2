import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { FALLBACK_UPDATE_STATUS } from '../bridge/commands';
import { APP_VERSION } from '../config';
import { SettingsContext } from './SettingsContext';
import { useAppSettings } from './useAppSettings';
import { installFakeBridge, type FakeBridge } from '../test/fakeBridge';
import type { UpdateStatus } from '../types';
import { SettingsView } from './SettingsView';
import { clampSuggestionCount } from './settingsTables';
import { UpdatePanel } from './UpdatePanel';
import { checkResultMessage, manualDownloadLabel, manualDownloadUrl } from './updateTexts';

const examOff = { active: false, sebDetected: false, manualLock: false, networkTerminated: false, statusLabel: 'x' };

const status = (over: Partial<UpdateStatus> = {}): UpdateStatus => ({
  ...FALLBACK_UPDATE_STATUS,
  currentVersion: '1.2.76',
  latestVersion: '1.2.76',
  ...over,
});

function Settings({ onOpenPrivacy = () => {} }: { onOpenPrivacy?(): void }) {
  const settings = useAppSettings();
  return (
    <SettingsContext.Provider value={settings}>
      <SettingsView
        examStatus={examOff}
        onCloseSettings={() => {}}
        onShowDictionary={() => {}}
        onOpenHelp={() => {}}
        onOpenPrivacy={onOpenPrivacy}
        onSpeak={() => {}}
        onCustomWordsChanged={() => {}}
      />
    </SettingsContext.Provider>
  );
}

const storedToggles = () => JSON.parse(localStorage.getItem('lumora-feature-toggles') ?? '{}');
const openTab = (name: RegExp) => fireEvent.click(screen.getByRole('tab', { name }));

describe('suggestion count', () => {
  it.each([
    ['6', 6],
    ['3', 3],
    ['10', 10],
    ['2', 3],
    ['11', 10],
    ['-4', 3],
    ['7.9', 7],
    ['abc', 6],
    ['', 6],
  ])('"%s" is stored as %i', (text, n) => {
    expect(clampSuggestionCount(text)).toBe(n);
  });

  it('is stored as an integer in the whole toggle object, and shown as "{n} ord"', () => {
    installFakeBridge({ get_update_status: () => status() });
    localStorage.setItem('lumora-feature-toggles', JSON.stringify({ showIdioms: false }));
    render(<Settings />);
    openTab(/Skrive/);
    expect(screen.getByText('6 ord')).toBeInTheDocument();
    fireEvent.change(screen.getByRole('slider', { name: 'Antall ordforslag i skrivestøtte' }), { target: { value: '8' } });
    expect(storedToggles()).toMatchObject({ liveTypingSuggestionCount: 8, showIdioms: false, showSyllables: true });
    expect(screen.getByText('8 ord')).toBeInTheDocument();
  });
});

describe('settings view', () => {
  it('opens on the reading tab, asks the update status once, and shows each tab with its header', async () => {
    const fake = installFakeBridge({ get_update_status: () => status() });
    render(<Settings />);
    expect(screen.getByRole('tab', { name: /Lese/ })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('heading', { name: 'Lese og tale' })).toBeInTheDocument();
    for (const [tab, title] of [
      [/Skrive/, 'Skrive og vindusvisning'],
      [/Ordlister/, 'Personlige ordlister'],
      [/Språk/, 'Språk og ordbøker'],
      [/Om Lumora/, 'Om Lumora'],
    ] as const) {
      openTab(tab);
      expect(screen.getByRole('heading', { level: 2, name: title })).toBeInTheDocument();
    }
    await waitFor(() => expect(screen.getByText(/Versjon 1\.2\.76 • Skrivebordsapplikasjon for Linux/)).toBeInTheDocument());
    expect(fake.named('get_update_status')).toHaveLength(1);
  });

  it('stores a start mode at once and marks it as the current one', () => {
    installFakeBridge({ get_update_status: () => status() });
    render(<Settings />);
    openTab(/Skrive/);
    fireEvent.click(screen.getByRole('button', { name: /Kun flytende logo/ }));
    expect(localStorage.getItem('lumora-startup-mode')).toBe('logo');
    expect(screen.getByRole('button', { name: /Kun flytende logo/ })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: /1-linjes verktøylinje/ })).toHaveAttribute('aria-pressed', 'false');
  });

  it('in a browser offers two toolbar buttons, and "show all" still turns on all five', () => {
    localStorage.setItem(
      'lumora-feature-toggles',
      JSON.stringify({ showBtnFocus: false, showBtnLiveTyping: false, showBtnSaveAudio: false }),
    );
    render(<Settings />);
    openTab(/Språk/);
    fireEvent.click(screen.getByRole('button', { name: 'Vis alle 2 knapper' }));
    expect(storedToggles()).toMatchObject({
      showBtnFocus: true,
      showBtnLiveTyping: true,
      showBtnDictation: true,
      showBtnReadSelection: true,
      showBtnSaveAudio: true,
    });
    expect(screen.queryByRole('button', { name: 'Lagre lydfil' })).toBeNull();
    openTab(/Skrive/);
    expect(screen.getByRole('heading', { name: 'Nettbrett og Chromebook (PWA)' })).toBeInTheDocument();
  });

  it('flips one feature, switches the standard, and stores all 18 languages in table order', () => {
    installFakeBridge({ get_update_status: () => status() });
    render(<Settings />);
    openTab(/Språk/);
    expect(screen.getByRole('button', { name: 'Vis alle 5 knapper' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('checkbox', { name: /Etymologi \(ordhistorie\)/ }));
    expect(storedToggles()).toMatchObject({ showEtymology: false, showSynonyms: true });
    fireEvent.click(screen.getByRole('button', { name: 'Fokusmodus: AV' }));
    expect(storedToggles().focusMode).toBe(true);
    expect(screen.getByRole('button', { name: 'Fokusmodus: PÅ' })).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Norsk målform i ordboken:'), { target: { value: 'nno' } });
    expect(localStorage.getItem('lumora-no-variant')).toBe('nno');
    fireEvent.click(screen.getByRole('button', { name: 'Velg alle 18 språk' }));
    expect(JSON.parse(localStorage.getItem('lumora-enabled-langs-v3')!)).toEqual(
      ['en', 'de', 'es', 'fr', 'ar', 'uk', 'ru', 'th', 'tr', 'pl', 'so', 'fa', 'vi', 'ku', 'ti', 'lt', 'it', 'pt'],
    );
    expect(screen.getByText(/flaggmenyen \(18 av 18\)/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Standard (EN / DE / FR / ES)' }));
    expect(JSON.parse(localStorage.getItem('lumora-enabled-langs-v3')!)).toEqual(['en', 'de', 'es', 'fr']);
  });

  it('shows the about panel in a browser without the update row, and opens the privacy dialog', async () => {
    const onOpenPrivacy = vi.fn();
    render(<Settings onOpenPrivacy={onOpenPrivacy} />);
    openTab(/Om Lumora/);
    expect(await screen.findByText(/Progressiv webapp \(PWA\) for Chromebook og iPad/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Sjekk oppdatering/ })).toBeNull();
    // The figures are the build's own, written as Norwegian numbers.
    expect(screen.getByText(/Lumora er en 100 % offline-først applikasjon med \d{1,3}(\s\d{3})* norske oppslagsord/)).toBeInTheDocument();
    expect(screen.getByText((t) => t.startsWith('Apertium Nynorsk–Bokmål') && t.endsWith('(GPL-2+)'))).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Personvern og Lisenser \(GDPR\)/ }));
    expect(onOpenPrivacy).toHaveBeenCalledTimes(1);
  });
});

describe('update texts', () => {
  it.each([
    [{ isPortable: true, updateAvailable: true, readyToInstall: true }, 'info', 'Ny portabel versjon v1.3.0 er tilgjengelig for nedlasting.'],
    [{ readyToInstall: true, updateAvailable: true }, 'success', 'Ny versjon v1.3.0 er klargjort! Klikk «Oppdater nå».'],
    [{ updateAvailable: true }, 'info', 'Ny versjon v1.3.0 er tilgjengelig! Klikk «Oppdater nå».'],
    [{ isPortable: true }, 'success', 'Du har den nyeste versjonen (v1.2.76).'],
    [{}, 'success', 'Du har den nyeste versjonen (v1.2.76).'],
    [{ releaseNotes: 'Raskere ordbok' }, 'success', 'Du har den nyeste versjonen (v1.2.76).'],
    // A failed check is never reported as "no update": it says why.
    [{ releaseNotes: 'Oppdatering feilet: fikk ikke hentet oppdateringsinformasjonen fra https://x.example/lumora/version.json.' },
      'error', 'Oppdatering feilet: fikk ikke hentet oppdateringsinformasjonen fra https://x.example/lumora/version.json.'],
    [{ updateAvailable: true, releaseNotes: 'Oppdatering feilet: installasjonsfilen for v1.3.0 er forkastet.' },
      'error', 'Oppdatering feilet: installasjonsfilen for v1.3.0 er forkastet.'],
  ] as const)('after a check of %o: %s "%s"', (over, kind, text) => {
    expect(checkResultMessage(status({ latestVersion: '1.3.0', ...over }))).toEqual({ kind, text });
  });

  it.each([
    [{ isPortable: true, latestVersion: ' 1.3.0 ' }, 'Last ned ZIP (v1.3.0)'],
    [{ isPortable: true, latestVersion: '' }, 'Last ned ZIP (v)'],
    [{ downloadUrl: 'https://x.example/Lumora.EXE' }, 'Manuell nedlasting (.exe)'],
    [{ downloadUrl: 'https://x.example/Lumora-Setup.MSI' }, 'Manuell nedlasting (.msi)'],
    [{ downloadUrl: 'https://x.example/lumora.zip' }, 'Last ned ZIP'],
    [{ downloadUrl: 'https://x.example/lumora.dmg' }, 'Manuell nedlasting (.dmg)'],
    [{ downloadUrl: 'https://x.example/lumora_1.3.0_amd64.deb' }, 'Manuell nedlasting (.deb)'],
    [{ downloadUrl: 'https://x.example/Lumora-x86_64.AppImage' }, 'Manuell nedlasting (.AppImage)'],
    [{ downloadUrl: 'https://x.example/lumora-1.3.0.tar.gz' }, 'Manuell nedlasting (.tar.gz)'],
    [{ downloadUrl: 'https://x.example/lumora/' }, 'Manuell nedlasting (Linux)'],
    [{ downloadUrl: null }, 'Manuell nedlasting (Linux)'],
  ])('%o is labelled "%s"', (over, label) => {
    expect(manualDownloadLabel(status({ updateAvailable: true, ...over }))).toBe(label);
  });

  it.each([
    ['https://x.example/lumora.deb', 'https://x.example/lumora.deb'],
    ['http://x.example/lumora.deb', 'download page'],
    ['javascript:alert(1)', 'download page'],
    ['file:///etc/passwd', 'download page'],
    ['not a link', 'download page'],
    ['', 'download page'],
  ])('the feed link %s opens %s', (url, opened) => {
    const got = manualDownloadUrl(status({ downloadUrl: url }));
    expect(got === url ? url : got.endsWith('/lumora/') ? 'download page' : got).toBe(opened);
  });
});

/** A fake answer the test resolves or rejects when it wants. */
function pending<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function renderPanel(fake: FakeBridge, initial: UpdateStatus | undefined) {
  const onStatus = vi.fn();
  render(<UpdatePanel updStatus={initial} onStatus={onStatus} />);
  return { fake, onStatus };
}

const messageText = () => screen.getByRole('status').textContent;

describe('update panel', () => {
  it('without a status shows the program version, no update, and reports it as the newest', async () => {
    installFakeBridge({ check_for_updates_now: rejectText('nett nede') });
    render(<UpdatePanel updStatus={undefined} onStatus={() => {}} />);
    expect(screen.getByText(`v${APP_VERSION}`)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Oppdater nå/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Sjekk oppdatering' }));
    await waitFor(() => expect(messageText()).toBe(`Du har den nyeste versjonen (v${APP_VERSION}).`));
  });

  it('a portable copy with an update offers only the manual download', () => {
    installFakeBridge();
    render(<UpdatePanel updStatus={status({ isPortable: true, updateAvailable: true, latestVersion: '1.3.0' })} onStatus={() => {}} />);
    expect(screen.getByText('v1.2.76 (Portabel)')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Oppdater nå/ })).toBeNull();
    expect(screen.getByRole('button', { name: 'Last ned ZIP (v1.3.0)' })).toBeInTheDocument();
  });

  it('disables both buttons while a check runs, then shows its message', async () => {
    const answer = pending<UpdateStatus>();
    const fake = installFakeBridge({ check_for_updates_now: () => answer.promise });
    const { onStatus } = renderPanel(fake, status({ updateAvailable: true, latestVersion: '1.3.0' }));
    fireEvent.click(screen.getByRole('button', { name: 'Sjekk oppdatering' }));
    expect(screen.getByRole('button', { name: 'Sjekker...' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' })).toBeDisabled();
    const ready = status({ updateAvailable: true, readyToInstall: true, latestVersion: '1.3.0', stagedVersion: '1.3.0' });
    await act(async () => answer.resolve(ready));
    expect(messageText()).toBe('Ny versjon v1.3.0 er klargjort! Klikk «Oppdater nå».');
    expect(onStatus).toHaveBeenCalledWith(ready);
    expect(screen.getByRole('button', { name: 'Sjekk oppdatering' })).toBeEnabled();
  });

  it('installs a ready update at once, without a download step, with both buttons disabled meanwhile', async () => {
    const started = pending<boolean>();
    const fake = installFakeBridge({ apply_staged_update_now: () => started.promise });
    renderPanel(fake, status({ updateAvailable: true, readyToInstall: true, latestVersion: '1.3.0' }));
    fireEvent.click(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' }));
    await waitFor(() => expect(messageText()).toBe('Installerer og starter Lumora på nytt...'));
    expect(screen.getByRole('button', { name: 'Oppdaterer nå...' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Sjekk oppdatering' })).toBeDisabled();
    expect(fake.named('check_for_updates_now')).toHaveLength(0);
    await act(async () => started.resolve(false));
    expect(messageText()).toBe('Kunne ikke starte oppdateringsprogrammet automatisk. Prøv manuell nedlasting.');
    expect(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' })).toBeEnabled();
  });

  it('downloads first when nothing is staged, and stops when the download did not stage it', async () => {
    const answer = pending<UpdateStatus>();
    const fake = installFakeBridge({ check_for_updates_now: () => answer.promise });
    renderPanel(fake, status({ updateAvailable: true, latestVersion: '1.3.0' }));
    fireEvent.click(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' }));
    expect(messageText()).toBe('Laster ned oppdatering (v1.3.0)...');
    await act(async () => answer.resolve(status({ updateAvailable: true, latestVersion: '1.3.0' })));
    expect(messageText()).toBe('Kunne ikke klargjøre oppdatering automatisk. Prøv manuell nedlasting.');
    expect(fake.named('apply_staged_update_now')).toHaveLength(0);
  });

  it('says why the last check failed as soon as it opens, and after a failed download', async () => {
    const why = 'Oppdatering feilet: installasjonsfilen for v1.3.0 har ingen gyldig signatur fra Lumora for denne versjonen, og ble forkastet.';
    const rejected = status({ updateAvailable: true, latestVersion: '1.3.0', releaseNotes: why });
    const fake = installFakeBridge({ check_for_updates_now: () => rejected });
    renderPanel(fake, rejected);
    expect(messageText()).toBe(why);
    fireEvent.click(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' }));
    await waitFor(() => expect(fake.named('check_for_updates_now')).toHaveLength(1));
    await waitFor(() => expect(messageText()).toBe(why));
    expect(fake.named('apply_staged_update_now')).toHaveLength(0);
  });

  it.each([
    ['an error', () => Promise.reject(new Error('Signaturen er ugyldig')), 'Feil: Signaturen er ugyldig. Prøv manuell nedlasting.'],
    ['a text', () => Promise.reject('Fant ikke installasjonsfilen'), 'Feil: Fant ikke installasjonsfilen. Prøv manuell nedlasting.'],
  ])('shows a failed start given as %s', async (_kind, fail, text) => {
    const fake = installFakeBridge({ apply_staged_update_now: fail });
    renderPanel(fake, status({ updateAvailable: true, readyToInstall: true, latestVersion: '1.3.0' }));
    fireEvent.click(screen.getByRole('button', { name: 'Oppdater nå til v1.3.0' }));
    await waitFor(() => expect(messageText()).toBe(text));
    expect(within(screen.getByRole('status')).getByText(text)).toBeInTheDocument();
  });

  it('opens an https feed link for the manual download, and the download page for any other', () => {
    const fake = installFakeBridge({ open_external_url: () => true });
    const { rerender } = render(
      <UpdatePanel updStatus={status({ updateAvailable: true, downloadUrl: 'https://x.example/a.deb' })} onStatus={() => {}} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Manuell nedlasting (.deb)' }));
    rerender(<UpdatePanel updStatus={status({ updateAvailable: true, downloadUrl: 'http://x.example/a.deb' })} onStatus={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: 'Manuell nedlasting (.deb)' }));
    const opened = fake.named('open_external_url').map((a) => a.url as string);
    expect(opened[0]).toBe('https://x.example/a.deb');
    expect(opened[1]).toMatch(/^https:\/\/.*\/lumora\/$/);
  });
});

function rejectText(text: string) {
  return () => Promise.reject(text);
}
