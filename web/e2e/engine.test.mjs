// The built page in a plain Chromium tab with no local service and no desktop bridge: every
// suggestion comes from the page's own embedded dictionary.

import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from './server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const dist = join(here, '..', 'dist');
const CHROMIUM = process.env.LUMORA_CHROMIUM ?? '/usr/bin/chromium';

let server;
let context;
let profile;

before(async () => {
  assert.ok(existsSync(join(dist, 'index.html')), 'dist/index.html is missing: run npm run build first');
  server = await startServer(dist, { localService: false });
  profile = await mkdtemp(join(tmpdir(), 'lumora-engine-e2e-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 960, height: 700 },
  });
});

after(async () => {
  await context?.close();
  await server?.close();
  if (profile) await rm(profile, { recursive: true, force: true });
});

describe('browser mode without a local service', () => {
  it('suggests "skole" and "kjole" for "sjole" from the embedded dictionary', async () => {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${server.base}/index.html`);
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
    assert.ok(!offers('skolen'), 'a word the local stand-in knows appeared');
    // The local service was asked and was absent: the answers are the page's own.
    const asked = server.served.filter((p) => p.startsWith('/__lumora_os'));
    assert.ok(asked.some((p) => p.includes('action=predict')), `served: ${JSON.stringify(asked)}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
