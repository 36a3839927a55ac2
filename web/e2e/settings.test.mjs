// The settings view, the about panel and the two dialogs in Debian's Chromium: every tab on the
// desktop (fake bridge) with its screenshot in light and dark, the update row's check, the
// version file in browser mode, and the dialogs' Escape rules with the window's layout.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const { openPage, callsNamed, lastPill, waitForCall, followWindow, shoot } = usePage();

const updateStatus = {
  currentVersion: '1.2.76',
  latestVersion: '1.3.0',
  updateAvailable: true,
  readyToInstall: false,
  stagedVersion: null,
  releaseNotes: 'Raskere oppslag',
  downloadUrl: 'https://lumora.example/lumora/lumora_1.3.0_amd64.deb',
  isPortable: false,
};

async function openSettings(page) {
  await page.getByRole('button', { name: 'Åpne innstillinger' }).click();
  await page.getByRole('region', { name: 'Lumora Innstillinger' }).waitFor();
}

const tab = (page, name) => page.getByRole('tab', { name: new RegExp(`^${name}`) });

describe('settings on the desktop', () => {
  it('shows every tab, checks for updates on the about tab, and keeps each screen readable', async () => {
    const page = await openPage({
      desktop: true,
      answers: {
        get_update_status: { value: updateStatus },
        check_for_updates_now: { value: { ...updateStatus, readyToInstall: true, stagedVersion: '1.3.0' } },
      },
    });
    await openSettings(page);
    await followWindow(page);
    assert.equal(await tab(page, 'Lese').getAttribute('aria-selected'), 'true');
    await shoot(page, 'settings-reading');
    for (const [name, title, shot] of [
      ['Skrive', 'Skrive og vindusvisning', 'settings-writing'],
      ['Ordlister', 'Personlige ordlister', 'settings-wordlists'],
      ['Språk', 'Språk og ordbøker', 'settings-languages'],
      ['Om Lumora', 'Om Lumora', 'settings-about'],
    ]) {
      await tab(page, name).click();
      await page.getByRole('heading', { level: 2, name: title, exact: true }).waitFor();
      await shoot(page, shot);
    }
    await page.getByText('Versjon 1.2.76 • Skrivebordsapplikasjon for Linux').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Manuell nedlasting (.deb)' }).count(), 1);
    await page.getByRole('button', { name: 'Sjekk oppdatering' }).click();
    await page.getByText('Ny versjon v1.3.0 er klargjort! Klikk «Oppdater nå».').waitFor();
    await shoot(page, 'settings-about-checked');
    assert.equal((await callsNamed(page, 'get_update_status')).length, 1);

    // The writing panel's always-on-top box re-sends the layout with the new value.
    await tab(page, 'Skrive').click();
    await page.getByRole('checkbox', { name: /Fest alltid øverst over andre programmer/ }).uncheck();
    await waitForCall(page, 'set_pill_mode', (a) => a.alwaysOnTopFull === false);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('scrolls inside the settings panel; the toolbar stays where it is', async () => {
    const page = await openPage({ desktop: true });
    await openSettings(page);
    await followWindow(page);
    await tab(page, 'Språk').click();
    await page.getByRole('heading', { level: 2, name: 'Språk og ordbøker', exact: true }).waitFor();
    const toolbarTop = async () => (await page.locator('#lumora-search-input').boundingBox()).y;
    const before = await toolbarTop();
    const panel = page.locator('#settings-panel');
    const box = await panel.boundingBox();
    // The wheel over the panel, over its header and over the sidebar.
    for (const [x, y] of [
      [box.x + box.width / 2, box.y + box.height / 2],
      [box.x + box.width / 2, box.y - 20],
      [20, box.y + 40],
    ]) {
      await page.mouse.move(x, y);
      for (let i = 0; i < 12; i += 1) await page.mouse.wheel(0, 400);
    }
    await page.waitForFunction(() => document.getElementById('settings-panel').scrollTop > 0);
    assert.equal(await toolbarTop(), before);
    assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop), 0);
    await shoot(page, 'settings-scrolled');
    await page.close();
  });

  it('opens help from the compact toolbar in the full layout and returns to compact when it closes', async () => {
    const page = await openPage({ desktop: true });
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === true);
    await page.getByRole('button', { name: 'Åpne hjelp' }).click();
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === false);
    await followWindow(page);
    const help = page.getByRole('dialog', { name: 'Hjelp og Brukerveiledning for Lumora' });
    await help.waitFor();
    await page.keyboard.press('Escape');
    assert.equal(await help.count(), 1, 'Escape leaves the guide open');
    await shoot(page, 'help-dialog');
    // Inside the card nothing closes; the dark layer around it does.
    await help.getByRole('heading', { name: /^3\. Ordbok/ }).click();
    assert.equal(await help.count(), 1);
    await page.mouse.click(5, 5);
    await help.waitFor({ state: 'detached' });
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === true);
    assert.equal((await lastPill(page)).compact, true);
    await page.close();
  });

  it('closes the privacy dialog on Escape and returns to the previous layout', async () => {
    const page = await openPage({ desktop: true });
    await openSettings(page);
    await followWindow(page);
    await tab(page, 'Om Lumora').click();
    await page.getByRole('button', { name: /Personvern og Lisenser \(GDPR\)/ }).click();
    const privacy = page.getByRole('dialog', { name: 'Personvern og åpne lisenser' });
    await privacy.waitFor();
    await shoot(page, 'privacy-dialog');
    await page.keyboard.press('Escape');
    await privacy.waitFor({ state: 'hidden' });
    // Settings are still shown in the full layout behind it.
    await page.getByRole('heading', { level: 2, name: 'Om Lumora', exact: true }).waitFor();
    assert.equal((await lastPill(page)).compact, false);
    await page.close();
  });
});

describe('settings in a browser', () => {
  it('shows the version from the version file and the web app texts', async () => {
    const versionFile = (route) =>
      route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ version: '1.3.0' }) });
    const page = await openPage({ desktop: false, routes: [['**/lumora/version.json*', versionFile]] });
    await openSettings(page);
    await tab(page, 'Om Lumora').click();
    await page.getByText('Versjon 1.3.0 • Progressiv webapp (PWA) for Chromebook og iPad').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Sjekk oppdatering' }).count(), 0);
    await tab(page, 'Skrive').click();
    await page.getByRole('heading', { name: 'Nettbrett og Chromebook (PWA)' }).waitFor();
    await shoot(page, 'settings-writing-browser');
    await tab(page, 'Språk').click();
    await page.getByRole('button', { name: 'Vis alle 2 knapper' }).waitFor();
    await shoot(page, 'settings-languages-browser');
    await page.close();
  });
});
