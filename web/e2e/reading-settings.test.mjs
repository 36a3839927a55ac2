// The reading settings tab in Debian's Chromium: on the desktop (fake bridge) the rate presets,
// the voice test and a voice pack download; in browser mode the browser's voice picker and
// the light/dark switch.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const { openPage, callsNamed, waitForCall, shoot } = usePage();

const pack = (lang, label, modelName, sizeMb, installed) => ({
  lang,
  label,
  modelName,
  sizeMb,
  installed,
  engineLabel: installed ? 'Nevral Piper ONNX (Offline)' : 'OS-syntese (Kan oppgraderes)',
});
const before = [
  pack('no', 'Norsk (Bokmål/Nynorsk)', 'no_NO-talesyntese-medium', 61, true),
  pack('en', 'Engelsk (Lessac Neural)', 'en_US-lessac-medium', 61, false),
  pack('uk', 'Ukrainsk (Lada Neural)', 'uk_UA-lada-x_low', 28, false),
];
const after = before.map((p) => (p.lang === 'uk' ? { ...p, installed: true } : p));

async function openReadingSettings(page) {
  await page.getByRole('button', { name: 'Åpne innstillinger' }).click();
  await page.getByText('Lese- og taleinnstillinger').waitFor();
}

describe('reading settings', () => {
  it('sets the rate, tests the voice and fetches a voice pack on the desktop', async () => {
    const page = await openPage({
      desktop: true,
      answers: { get_voice_packs: { value: before }, download_neural_voice: { value: after } },
    });
    await openReadingSettings(page);
    await page.getByText('Lesehastighet for tale (100 %):').waitFor();
    await page.getByRole('button', { name: 'Rask (135%)' }).click();
    await page.getByText('Lesehastighet for tale (135 %):').waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('lumora-speech-rate')), '1.35');
    assert.equal(await page.getByRole('button', { name: 'Rask (135%)' }).getAttribute('aria-pressed'), 'true');

    await page.getByRole('button', { name: 'Test stemme' }).click();
    await waitForCall(page, 'speak_text', (a) => a.lang === 'no' && a.rate === 1.35);
    const spoken = await callsNamed(page, 'speak_text');
    assert.equal(spoken.at(-1).args.text, 'Hei! Dette er en test av valgt lesehastighet i Lumora.');

    // The native list replaces the built-in one.
    const rows = page.locator('li[data-lang]');
    await page.waitForFunction(() => document.querySelectorAll('li[data-lang]').length === 3);
    assert.equal(await rows.count(), 3);
    const uk = page.locator('li[data-lang="uk"]');
    await uk.getByRole('button', { name: 'Hent' }).click();
    await waitForCall(page, 'download_neural_voice', (a) => a.lang === 'uk');
    await page
      .getByText('Nevral Piper ONNX-stemme for UK ble lastet ned og lagret lokalt for 100 % offline bruk!')
      .waitFor();
    // The list is asked again after the download; wait for its answer instead of racing it.
    await uk.getByText('Klar').waitFor();
    assert.equal(await uk.getByText('Klar').count(), 1);
    await uk.getByRole('button', { name: 'Prøvelytt Ukrainsk (Lada Neural)' }).click();
    await waitForCall(page, 'speak_text', (a) => a.lang === 'uk' && a.text === 'Привіт! Це український голос.');
    await shoot(page, 'reading-settings-desktop');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('offers the browser’s voices and switches light and dark in browser mode', async () => {
    const page = await openPage({ desktop: false });
    await openReadingSettings(page);
    await page.getByText('Nettleserstemme på Chromebook / iPad').waitFor();
    assert.equal(await page.getByText(/Nevrale Stemmepakker/).count(), 0);
    const picker = page.getByLabel('Aktiv stemme for opplesing:');
    assert.equal(await picker.locator('option').first().textContent(), 'Automatisk valg (anbefalt beste stemme)');

    await page.emulateMedia({ colorScheme: 'dark' });
    await page.getByRole('button', { name: 'Lys / Mørk' }).click();
    assert.equal(await page.evaluate(() => localStorage.getItem('color-scheme')), 'light');
    await page.getByRole('button', { name: 'Tekst: 100 %' }).click();
    await page.getByRole('button', { name: 'Tekst: 115 %' }).waitFor();
    await shoot(page, 'reading-settings-browser');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
