// The built page in a plain Chromium tab with no local service and no desktop bridge: every
// suggestion and lookup comes from the page's own embedded dictionary.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './harness.mjs';

const harness = usePage({ localService: false });

describe('browser mode without a local service', () => {
  it('suggests "skole" and "kjole" for "sjole" from the embedded dictionary and looks "skole" up', async () => {
    const page = await harness.openPage({ desktop: false });
    const box = page.locator('#lumora-search-input');
    await box.click();
    await box.pressSequentially('sjole');
    const list = page.getByRole('listbox', { name: 'Ordforslag' });
    await list.waitFor();
    const options = await list.getByRole('option').allTextContents();
    // An option's text starts with its word, followed by its badge ("skoleBM • substantiv…").
    const offers = (word) => options.some((t) => new RegExp(`^${word}(?!\\p{Ll})`, 'u').test(t));
    assert.ok(offers('skole'), `no "skole" among ${JSON.stringify(options)}`);
    assert.ok(offers('kjole'), `no "kjole" among ${JSON.stringify(options)}`);
    // The local service was asked and was absent: the answers are the page's own.
    const asked = harness.server.served.filter((p) => p.startsWith('/__lumora_os'));
    assert.ok(asked.some((p) => p.includes('action=predict')), `served: ${JSON.stringify(asked)}`);
    assert.equal(page.requested.filter((p) => harness.EMBEDDED_CHUNK.test(p)).length, 1, 'the embedded dictionary, loaded once');

    // Looking the word up also answers from the embedded entry. (The full entry card with
    // inflections and cross references is the dictionary views' to show.)
    await list.getByRole('option').filter({ hasText: /^skole(?!\p{Ll})/u }).first().getByTitle(/^Slå opp «skole»/).click();
    const view = page.getByRole('region', { name: 'Ordbokoppslag og detaljer' });
    await view.getByRole('heading', { name: 'skole', exact: true }).waitFor({ timeout: 5000 });
    assert.match(await view.textContent(), /undervisningen og tiden man går der/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
