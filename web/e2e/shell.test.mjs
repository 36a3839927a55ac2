// End-to-end checks of the page shell in Debian's Chromium: browser mode against a local static
// server, desktop mode through a fake bridge that records the commands the page sends.
// Screenshots of the three layouts (light and dark) go to test-results/.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const harness = usePage();
const { openPage, calls, callsNamed, clearCalls, lastPill, followWindow, waitForCall, shoot } = harness;

describe('browser mode', () => {
  it('shows the full layout and the toolbar states while typing', async () => {
    {
      const page = await openPage({ desktop: false });
      const root = page.locator('[data-layout]');
      assert.equal(await root.getAttribute('data-layout'), 'full');
      const box = page.locator('#lumora-search-input');
      assert.equal(await box.getAttribute('placeholder'), 'Søk etter ord eller lyd (f.eks. sjole, jøre, skole)...');
      // Desktop-only buttons are absent; pause and stop stay.
      for (const label of ['Skrivestøtte: AV', 'Les markert tekst', 'Lagre opplesning som lydfil', 'Fest vindu øverst', 'Lukk verktøylinje']) {
        assert.equal(await page.getByRole('button', { name: label, exact: true }).count(), 0, label);
      }
      assert.equal(await page.getByRole('button', { name: 'Sett opplesing på pause' }).count(), 1);
      assert.equal(await page.getByRole('button', { name: 'Stopp opplesing' }).count(), 1);
      assert.equal(await page.getByRole('button', { name: 'Tøm søkefelt' }).count(), 0);

      await box.click();
      await box.pressSequentially('sjole');
      const list = page.getByRole('listbox', { name: 'Ordforslag' });
      await list.waitFor();
      assert.equal(await list.getByRole('option').count(), 5);
      assert.equal(await page.getByRole('button', { name: 'Tøm søkefelt' }).count(), 1);
      assert.equal(await list.getByRole('option').nth(0).getAttribute('aria-selected'), 'true');
      await box.press('ArrowDown');
      assert.equal(await list.getByRole('option').nth(1).getAttribute('aria-selected'), 'true');
      await box.press('ArrowUp');
      await box.press('ArrowUp');
      assert.equal(await list.getByRole('option').nth(4).getAttribute('aria-selected'), 'true', 'ArrowUp wraps');
      await shoot(page, 'full-browser');
      await box.press('Escape');
      assert.equal(await list.count(), 0);

      // The clear button empties the box and keeps the focus there.
      await page.getByRole('button', { name: 'Tøm søkefelt' }).click();
      assert.equal(await box.inputValue(), '');
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'lumora-search-input');
      // The logo does not shrink a browser tab.
      await page.getByRole('button', { name: 'Minimer til kun flytende logo' }).click();
      assert.equal(await root.getAttribute('data-layout'), 'full');
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('applies a stored colour scheme before the page script runs', async () => {
    const page = await openPage({ desktop: false, seed: { 'color-scheme': 'dark' } });
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=color-scheme]').content), 'dark');
    const canvas = await page.locator('[data-layout]').evaluate((el) => getComputedStyle(el).backgroundColor);
    assert.equal(canvas, 'rgb(27, 36, 50)');
    await page.close();
  });

  it('loads nothing from another origin', async () => {
    const page = await harness.context.newPage();
    const foreign = [];
    page.on('request', (r) => {
      if (!r.url().startsWith(harness.server.base)) foreign.push(r.url());
    });
    await page.goto(`${harness.server.base}/index.html`);
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(foreign, []);
    await page.close();
  });
});

describe('desktop mode', () => {
  it('runs under the host\'s security policy and keeps the search to what the lexicon takes', async () => {
    const page = await openPage({ desktop: true, seed: { 'lumora-startup-mode': 'full', 'lumora-current-mode': 'full' } });
    const box = page.locator('#lumora-search-input');
    await box.waitFor();
    // The policy is in force here: an inline script added now does not run.
    const ran = await page.evaluate(() => {
      const s = document.createElement('script');
      s.textContent = 'window.__inlineRan = true;';
      document.head.append(s);
      return window.__inlineRan === true;
    });
    assert.equal(ran, false);
    assert.equal(page.errors.length, 1, 'only the added script was refused');
    page.errors.length = 0;

    // A pasted essay is cut to what the native lexicon commands take.
    await box.click();
    await page.keyboard.insertText('skole '.repeat(20000));
    assert.equal((await box.inputValue()).length, 200);
    await waitForCall(page, 'predict_words');
    const longest = Math.max(...(await callsNamed(page, 'predict_words')).map((c) => c.args.query.length));
    assert.ok(longest <= 200, `a query of ${longest} characters reached the native side`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('runs the start sequence and sends the compact size message', async () => {
    const page = await openPage({ desktop: true });
    await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
    const names = (await calls(page)).map((c) => c.name).filter((n) => n !== 'get_speech_playback_state');
    assert.deepEqual(names.slice(0, 3), ['get_exam_status', 'get_autostart_status', 'toggle_live_typing']);
    assert.deepEqual((await callsNamed(page, 'toggle_live_typing'))[0].args, { enabled: false });
    assert.ok(!names.includes('hide_window'));
    assert.deepEqual((await callsNamed(page, 'set_pill_mode')).find((c) => c.args.visibleButtons === 11).args, {
      compact: true,
      dropdownOpen: false,
      micro: false,
      suggestionCount: 0,
      tooltipOpen: false,
      alwaysOnTopFull: true,
      visibleButtons: 11,
    });
    assert.equal(await page.locator('[data-layout]').getAttribute('data-layout'), 'compact');
    assert.equal(await page.evaluate(() => localStorage.getItem('lumora-current-mode')), 'pill');
    // The program answers from its own lexicon: the page's embedded one is never loaded.
    assert.deepEqual(page.requested.filter((p) => harness.EMBEDDED_CHUNK.test(p)), []);
    await page.close();
  });

  it('asks the compact window to grow for suggestions, the card and the picker', async () => {
    {
      const page = await openPage({ desktop: true });
      await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
      await followWindow(page);
      await shoot(page, 'compact');
      await clearCalls(page);

      const box = page.locator('#lumora-search-input');
      await box.click();
      await waitForCall(page, 'update_caret_popup', (a) => a.visible === false && a.count === 0);
      await box.pressSequentially('sk');
      await waitForCall(page, 'predict_words', (a) => a.query === 'sk' && a.language === 'all');
      await waitForCall(page, 'set_pill_mode', (a) => a.compact && a.suggestionCount === 5);
      await followWindow(page);
      await shoot(page, 'compact-list');

      await page.getByRole('button', { name: 'Slå opp skole i mini-ordkort' }).click();
      await waitForCall(page, 'set_pill_mode', (a) => a.compact && a.suggestionCount === 14);
      await followWindow(page);
      await page.getByRole('region', { name: 'Mini-ordkort for skole' }).waitFor();
      await shoot(page, 'compact-card');

      // Enter in the compact layout expands to the full layout with the active word.
      await clearCalls(page);
      await box.press('Enter');
      await waitForCall(page, 'set_pill_mode', (a) => a.compact === false && a.micro === false);
      await waitForCall(page, 'lookup_word', (a) => a.word === 'skole');
      assert.equal(await page.locator('[data-layout]').getAttribute('data-layout'), 'full');
      await page.close();
    }
  });

  it('sends the picker size at once and closes the picker with Escape', async () => {
    const page = await openPage({ desktop: true });
    await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
    await clearCalls(page);
    await page.getByRole('button', { name: /^Valgt ordbokspråk: BM\+NN/ }).click();
    await waitForCall(page, 'set_pill_mode', (a) => a.dropdownOpen === true);
    await followWindow(page);
    const picker = page.getByRole('listbox', { name: 'Ordbokspråk og målform' });
    const rows = await picker.getByRole('option').allTextContents();
    assert.deepEqual(rows, [
      'Norsk: Bokmål & Nynorsk (Begge)',
      'Norsk: Kun Bokmål (BM)',
      'Norsk: Kun Nynorsk (NN)',
      'Norsk ↔ Engelsk (English)',
      'Norsk ↔ Tysk (Deutsch)',
      'Norsk ↔ Spansk (Español)',
      'Norsk ↔ Fransk (Français)',
      'Alle språk (Søk på tvers)',
    ]);
    await shoot(page, 'compact-picker');
    await page.keyboard.press('Escape');
    await waitForCall(page, 'set_pill_mode', (a) => a.dropdownOpen === false);
    assert.equal(await picker.count(), 0);

    // Choosing German selects it and readies its voice; the compact label shows the code.
    await page.getByRole('button', { name: /^Valgt ordbokspråk/ }).click();
    await picker.getByRole('option', { name: 'Norsk ↔ Tysk (Deutsch)' }).click();
    await waitForCall(page, 'prepare_foreign_voice', (a) => a.lang === 'de');
    assert.equal(await page.getByRole('button', { name: /^Valgt ordbokspråk: DE\./ }).count(), 1);
    await page.close();
  });

  it('enters and leaves the micro layout, and drags only past 3 pixels', async () => {
    {
      const page = await openPage({ desktop: true });
      await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
      const logo = page.getByRole('button', { name: 'Minimer til kun flytende logo' });
      const b = await logo.boundingBox();
      await clearCalls(page);
      // 3 pixels: still a click.
      await page.mouse.move(b.x + 10, b.y + 10);
      await page.mouse.down();
      await page.mouse.move(b.x + 13, b.y + 10);
      await page.mouse.up();
      await waitForCall(page, 'set_pill_mode', (a) => a.micro === true && a.compact === true);
      assert.equal((await callsNamed(page, 'start_window_drag')).length, 0);
      assert.equal(await page.evaluate(() => localStorage.getItem('lumora-current-mode')), 'micro');
      await followWindow(page);
      await shoot(page, 'micro');

      // 4 pixels on the micro logo: one drag, no click action.
      await clearCalls(page);
      const micro = page.getByRole('button', { name: 'Åpne Lumora verktøylinje' });
      const m = await micro.boundingBox();
      await page.mouse.move(m.x + 30, m.y + 30);
      await page.mouse.down();
      await page.mouse.move(m.x + 34, m.y + 30);
      await page.mouse.move(m.x + 40, m.y + 30);
      await page.mouse.up();
      await page.waitForTimeout(100);
      assert.equal((await callsNamed(page, 'start_window_drag')).length, 1);
      assert.equal(await page.locator('[data-layout]').getAttribute('data-layout'), 'micro');

      await micro.click();
      await waitForCall(page, 'set_pill_mode', (a) => a.micro === false && a.compact === true);
      assert.equal(await page.locator('[data-layout]').getAttribute('data-layout'), 'compact');
      await page.close();
    }
  });

  it('shows the full layout and reacts to native events', async () => {
    {
      const page = await openPage({ desktop: true, seed: { 'lumora-current-mode': 'full' } });
      await waitForCall(page, 'set_pill_mode', (a) => a.compact === false);
      await followWindow(page);
      const box = page.locator('#lumora-search-input');
      await box.click();
      await box.pressSequentially('skole');
      await page.getByRole('listbox', { name: 'Ordforslag' }).waitFor();
      await page.getByRole('heading', { name: 'skole', exact: true }).waitFor();
      await shoot(page, 'full');
      await box.press('Escape');
      await shoot(page, 'full-entry');
      await page.close();
    }

    const page = await openPage({ desktop: true, seed: { 'lumora-current-mode': 'full' } });
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === false);
    await page.evaluate(() => window.__fake.emit('lumora://open-settings'));
    await page.getByRole('region', { name: 'Lumora Innstillinger' }).waitFor();
    await shoot(page, 'full-settings');
    await page.evaluate(() => window.__fake.emit('lumora://open-settings'));
    await page.waitForTimeout(50);
    assert.equal(await page.getByRole('region', { name: 'Lumora Innstillinger' }).count(), 1, 'the tray never closes settings');

    await page.evaluate(() => window.__fake.emit('lumora://set-language', 'nn'));
    await page.getByRole('button', { name: /^Valgt ordbokspråk: NN\./ }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('lumora-no-variant')), 'nno');

    await clearCalls(page);
    await page.evaluate(() => window.__fake.emit('lumora://live-typing-toggled', true));
    await page.getByRole('button', { name: 'Skrivestøtte: PÅ' }).waitFor();
    assert.equal((await callsNamed(page, 'toggle_live_typing')).length, 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('lumora-live-typing')), null);

    // The program reports the text as playing, so the "Leser opp" line stays until it is seen
    // instead of ending at the next playback answer.
    await page.evaluate(() => window.__fake.answer('get_speech_playback_state', { active: true, paused: false }));
    await page.evaluate(() => window.__fake.emit('lumora://speak-selection'));
    await waitForCall(page, 'speak_selected_text', (a) => a.rate === 1 && a.lang === 'no');
    await page.getByText('«Dette er markert tekst»').waitFor();
    await page.evaluate(() => window.__fake.answer('get_speech_playback_state', { active: false, paused: false }));

    await page.evaluate(() => window.__fake.answer('get_exam_status', {
      active: true, sebDetected: true, manualLock: true, networkTerminated: true, statusLabel: 'x',
    }));
    await page.evaluate(() => window.__fake.emit('lumora-reopen-activate'));
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === true && a.alwaysOnTopFull === true);

    await clearCalls(page);
    await page.keyboard.press('Control+q');
    await waitForCall(page, 'quit_app');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('hides the window in start mode "tray" and keeps settings open from the tray', async () => {
    const page = await openPage({ desktop: true, seed: { 'lumora-startup-mode': 'tray' } });
    await waitForCall(page, 'hide_window');
    await page.waitForTimeout(100);
    assert.equal((await callsNamed(page, 'set_pill_mode')).length, 0, 'the first layout is skipped');
    await page.evaluate(() => window.__fake.emit('lumora://open-settings'));
    await page.getByRole('region', { name: 'Lumora Innstillinger' }).waitFor();
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === false);
    await clearCalls(page);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(50);
    assert.equal(await page.getByRole('region', { name: 'Lumora Innstillinger' }).count(), 0);
    assert.equal((await callsNamed(page, 'hide_window')).length, 0);
    await page.keyboard.press('Escape');
    await waitForCall(page, 'hide_window');
    await page.close();
  });

  it('opens a word that the caret popup asks for', async () => {
    const page = await openPage({ desktop: true });
    await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
    const popup = await harness.context.newPage();
    await popup.addInitScript(harness.fakeBridge);
    await popup.goto(`${harness.server.base}/index.html?caret=1`);
    assert.equal(await popup.locator('#lumora-search-input').count(), 0);
    await clearCalls(page);
    await popup.evaluate(() =>
      localStorage.setItem('lumora-open-word-req', JSON.stringify({ word: 'kjole', ts: Date.now() })),
    );
    await waitForCall(page, 'lookup_word', (a) => a.word === 'kjole' && a.language === 'all');
    await waitForCall(page, 'set_pill_mode', (a) => a.compact === false && a.micro === false);
    assert.equal(await page.locator('#lumora-search-input').inputValue(), 'kjole');
    await popup.close();
    await page.close();
  });

  it('shows a failed read-selection in the status tooltip', async () => {
    const page = await openPage({ desktop: true, answers: { speak_selected_text: { error: 'Fant ingen markert tekst' } } });
    await waitForCall(page, 'set_pill_mode', (a) => a.visibleButtons === 11);
    await clearCalls(page);
    await page.getByRole('button', { name: 'Les markert tekst' }).click();
    await page.getByRole('tooltip').filter({ hasText: 'Fant ingen markert tekst' }).waitFor();
    await waitForCall(page, 'set_pill_mode', (a) => a.tooltipOpen === true);
    assert.equal((await callsNamed(page, 'speak_selected_text')).length, 1, 'mouse-down acts once, the click is ignored');
    await followWindow(page);
    await shoot(page, 'compact-tooltip');
    await page.close();
  });
});
