// The caret popup page in Debian's Chromium with the fake bridge: row height, the card's extra
// rows, pinning by the grip, and "Åpne i full ordbok" reaching the main window's page.
// Screenshots of the full and compact popup (light and dark) go to test-results/.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const { openPage, callsNamed, shoot } = usePage();

/** The window size the native side gives the popup for `count` rows. */
const popupSize = (count, compact) => ({ width: compact ? 270 : 480, height: Math.min(count, 12) * 39 + 44 });

const typing = (word, seq = 2) => ({ enabled: true, trusted: true, currentWord: word, replaceChars: [...word].length, activeIndex: null, seq });

async function openPopup(seed = {}) {
  const answers = {
    get_live_typing_state: { value: { enabled: true, trusted: true, currentWord: 'skjole', replaceChars: 6, activeIndex: 1, seq: 2 } },
  };
  const page = await openPage({ desktop: true, seed, answers, query: '?caret=1' });
  await page.setViewportSize(popupSize(5, seed['lumora-popup-compact'] === 'true'));
  await page.getByRole('listbox', { name: 'Ordforslag for skjole' }).waitFor();
  return page;
}

/** The arguments of every call of one command. */
const argsOf = async (page, name) => (await callsNamed(page, name)).map((c) => c.args);
const press = (locator) => locator.dispatchEvent('mousedown', { button: 0 });

describe('caret popup page', () => {
  it('draws rows exactly 35 pixels high that fit the window, full and compact', async () => {
    for (const compact of [false, true]) {
      const page = await openPopup(compact ? { 'lumora-popup-compact': 'true' } : {});
      const rows = page.getByRole('option');
      assert.equal(await rows.count(), 5);
      for (let i = 0; i < 5; i++) assert.equal((await rows.nth(i).boundingBox()).height, 35);
      assert.equal(await rows.nth(1).getAttribute('aria-selected'), 'true');
      // The card fits the window the native side sized for five rows: nothing scrolls or is cut.
      const card = await page.getByTestId('caret-card').boundingBox();
      const size = popupSize(5, compact);
      assert.ok(card.y + card.height <= size.height, `card ends at ${card.y + card.height}`);
      assert.ok(card.width <= size.width);
      assert.equal(await page.getByRole('button', { name: compact ? 'Full' : 'Kompakt' }).count(), 1);
      if (compact) {
        assert.equal(await page.getByRole('button', { name: 'Sett inn skole', exact: true }).count(), 1);
      } else {
        assert.equal(await page.getByText('Lydtreff').count() > 0, true);
      }
      await shoot(page, compact ? 'caret-popup-compact' : 'caret-popup-full');
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('asks for six more rows while the mini card is open', async () => {
    const page = await openPopup({ 'lumora-popup-compact': 'true' });
    await press(page.getByRole('button', { name: 'Slå opp kjole i ordbok' }));
    await page.getByLabel('Mini-ordkort for kjole').waitFor();
    assert.deepEqual((await argsOf(page, 'update_caret_popup')).at(-1), { visible: true, count: 11, compact: false });
    await page.setViewportSize(popupSize(11, false));
    const card = await page.getByTestId('caret-card').boundingBox();
    assert.ok(card.y + card.height <= popupSize(11, false).height, `card with mini card ends at ${card.y + card.height}`);
    await shoot(page, 'caret-popup-card');
    await page.getByRole('button', { name: 'Lukk mini-ordkort' }).click();
    assert.deepEqual((await argsOf(page, 'update_caret_popup')).at(-1), { visible: true, count: 5, compact: true });
    await page.close();
  });

  it('pins by the grip and unpins by the pin button', async () => {
    const page = await openPopup();
    assert.deepEqual(await argsOf(page, 'set_caret_popup_pinned'), [{ pinned: false }]);
    const grip = page.getByRole('button', { name: 'Flytt forslagsfeltet' });
    const box = await grip.boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.up();
    assert.deepEqual((await argsOf(page, 'set_caret_popup_pinned')).at(-1), { pinned: true });
    assert.equal((await argsOf(page, 'start_window_drag')).length, 1);
    assert.equal(await page.evaluate(() => localStorage.getItem('lumora-popup-pinned')), 'true');
    await page.getByRole('button', { name: 'Låst' }).click();
    assert.deepEqual((await argsOf(page, 'set_caret_popup_pinned')).at(-1), { pinned: false });
    await page.getByRole('button', { name: 'Følg markør' }).waitFor();
    await page.close();
  });

  it('opens the word in the main window, twice in a row for the same word', async () => {
    const main = await openPage({ desktop: true });
    await main.setViewportSize({ width: 860, height: 66 });
    await main.locator('#lumora-search-input').waitFor();
    const popup = await openPopup();
    for (let round = 0; round < 2; round++) {
      await main.evaluate(() => window.__fake.calls.splice(0));
      await press(popup.getByRole('button', { name: 'Slå opp skole i ordbok' }));
      await popup.getByLabel('Mini-ordkort for skole').waitFor();
      await popup.getByRole('button', { name: 'Åpne i full ordbok' }).click();
      await main.waitForFunction(
        () => window.__fake.calls.some((c) => c.name === 'lookup_word' && c.args.word === 'skole' && c.args.language === 'nob'),
        null,
        { timeout: 5000 },
      );
      if (round === 0) {
        await main.waitForFunction(
          () => window.__fake.calls.some((c) => c.name === 'set_pill_mode' && c.args.compact === false),
          null,
          { timeout: 5000 },
        );
      }
      assert.equal(await main.locator('[data-layout]').getAttribute('data-layout'), 'full');
      assert.deepEqual((await argsOf(popup, 'update_caret_popup')).at(-1), { visible: false, count: 0 });
      // The next typed word brings the rows back for the second round.
      await popup.evaluate((s) => window.__fake.answer('get_live_typing_state', s), typing('skjolen', 3 + round));
      await popup.getByRole('listbox').waitFor();
      const asked = (await argsOf(popup, 'predict_words')).length;
      await popup.evaluate((s) => window.__fake.answer('get_live_typing_state', s), typing('skjole', 10 + round));
      await popup.waitForFunction((n) => window.__fake.calls.filter((c) => c.name === 'predict_words').length > n, asked);
      await popup.getByRole('listbox', { name: 'Ordforslag for skjole' }).waitFor();
      // One more poll, so the rows are those of the new word.
      await popup.waitForTimeout(120);
    }
    await popup.close();
    await main.close();
  });
});
