// The full window's dictionary in Debian's Chromium. On the desktop the fake bridge answers with
// what the real program's command router answers from the built lexicon (through lumora-invoke);
// in browser mode the local service is cut off, so the page answers from its own embedded
// dictionary. Arabic, which the lexicon does not carry yet, comes from a small fixture.
// Screenshots (light and dark) go to test-results/.

import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { usePage } from './harness.mjs';

const { openPage, shoot, EMBEDDED_CHUNK } = usePage();

const root = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..');
const invoke = join(root, 'build', 'lumora-invoke');

/** What the real command router answers, as the page would receive it. */
function routerAnswer(name, args) {
  assert.ok(existsSync(invoke), 'build/lumora-invoke is missing: run ./scripts/build.sh first');
  const out = execFileSync(invoke, ['--resources', join(root, 'resources'), name, JSON.stringify(args)], { encoding: 'utf8' });
  assert.ok(out.startsWith('ok '), `${name} failed: ${out}`);
  return JSON.parse(out.slice(3));
}

/** A browser tab whose local service is unreachable: the page answers from its own engine. */
async function ownEnginePage(seed = {}) {
  return openPage({ desktop: false, seed, routes: [['**/__lumora_os**', (route) => route.abort()]] });
}

const card = (page, word) => page.getByRole('article', { name: `Ordkort for ${word}` });
const FULL = { 'lumora-startup-mode': 'full', 'lumora-current-mode': 'full' };

describe('dictionary in the full layout', () => {
  it('finds "skole" from "sjole" and shows the real entry, its tabs and focus mode', async () => {
    const answers = {
      predict_words: { value: routerAnswer('predict_words', { query: 'sjole', language: 'all' }) },
      lookup_word: { value: routerAnswer('lookup_word', { word: 'skole', language: 'nob' }) },
      lookup_bilingual: { value: routerAnswer('lookup_bilingual', { query: 'skole', targetLang: 'all' }) },
    };
    const page = await openPage({ desktop: true, seed: FULL, answers });
    const region = page.getByRole('region', { name: 'Ordbokoppslag og detaljer' });
    await region.getByText('Skriv et ord slik du hører det, eller klikk på et eksempel under:').waitFor();
    assert.equal(await region.getByRole('list', { name: 'Eksempelord å prøve' }).getByRole('button').count(), 5);
    await shoot(page, 'dictionary-start');

    const box = page.locator('#lumora-search-input');
    await box.click();
    await box.pressSequentially('sjole');
    const list = page.getByRole('listbox', { name: 'Ordforslag' });
    await list.waitFor();
    await list.getByTitle(/^Slå opp «skole»/).first().click();
    await list.waitFor({ state: 'detached' });
    assert.equal(await box.inputValue(), 'skole');

    const entry = card(page, 'skole');
    await entry.waitFor();
    const text = await entry.innerText();
    for (const part of [/sted der barn og unge får undervisning/, /Bøyning:/, /en skole/, /skolene/, /Nynorsk \/ Sidemål:/, /→ skole/, /school/, /Schule/]) {
      assert.match(text, part);
    }
    // The lexicon numbers its lines; the card numbers them once.
    assert.deepEqual(await entry.locator('ol > li').allInnerTexts(), ['1\nsted der barn og unge får undervisning', '2\nundervisningen og tiden man går der']);
    await page.getByText('Eksempelsetninger i bruk').waitFor();
    await shoot(page, 'dictionary-entry');
    // Below the card: examples, synonyms, related words and every hit.
    await page.getByText(/^Alle treff på «skole»/).scrollIntoViewIfNeeded();
    await shoot(page, 'dictionary-entry-more');
    await page.evaluate(() => window.scrollTo(0, 0));

    // Focus mode: larger text, two lines at most, no cross references.
    await page.getByRole('button', { name: /Fokusmodus/ }).first().click();
    await page.getByText(/Fokusmodus er PÅ/).waitFor();
    assert.equal(await entry.getByText('Nynorsk / Sidemål:').count(), 0);
    assert.equal(await entry.locator('ol').evaluate((el) => getComputedStyle(el.parentElement).fontSize), '20px');
    assert.equal(await page.getByText('Synonymer (ord som betyr det samme)').count(), 0);
    await shoot(page, 'dictionary-entry-focus');
    await page.getByRole('button', { name: /Fokusmodus/ }).first().click();
    await page.getByText(/Fokusmodus er PÅ/).waitFor({ state: 'detached' });

    await page.getByRole('tab', { name: 'Bøyning' }).click();
    const table = page.getByRole('table', { name: 'Fullstendig bøyningstabell for «skole»' });
    await table.waitFor();
    assert.equal(await table.getByRole('row').count(), 6);
    assert.match(await table.innerText(), /Flertall bestemt/);
    assert.match(await table.innerText(), /Genitiv/);
    await shoot(page, 'dictionary-inflection');

    await page.getByRole('tab', { name: /^Oversettelse/ }).click();
    await page.getByText('Oversettelse til dine valgte språk (4 valgt i Innstillinger)').waitFor();
    assert.match(await page.getByRole('tabpanel').innerText(), /escuela/);
    // Every answer came from the program: the page's own dictionary was never loaded.
    assert.deepEqual(page.requested.filter((p) => EMBEDDED_CHUNK.test(p)), []);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('answers from the page\'s own dictionary in a browser, also for an inflected form', async () => {
    const page = await ownEnginePage();
    const box = page.locator('#lumora-search-input');
    await box.click();
    await box.pressSequentially('sjole');
    const list = page.getByRole('listbox', { name: 'Ordforslag' });
    await list.getByTitle(/^Slå opp «skole»/).first().click();
    const entry = card(page, 'skole');
    await entry.waitFor();
    assert.match(await entry.innerText(), /en skole/);
    assert.match(await entry.innerText(), /school/);

    await box.fill('');
    await box.pressSequentially('huset');
    await list.waitFor();
    await box.press('Enter');
    await card(page, 'hus').waitFor();
    assert.match(await card(page, 'hus').innerText(), /et hus/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

const ARABIC = [
  {
    sourceWord: 'skole',
    sourceLang: 'no',
    targetLang: 'ar',
    translation: 'مدرسة',
    transliteration: 'madrasa',
    wordClass: 'substantiv',
    exampleSource: 'Jeg går på skolen.',
    exampleTarget: 'أذهب إلى المدرسة.',
    usageNote: 'Hunkjønn i arabisk.',
    conjugations: [],
  },
  {
    sourceWord: 'lese',
    sourceLang: 'no',
    targetLang: 'ar',
    translation: 'يقرأ',
    transliteration: 'yaqraʾ',
    wordClass: 'verb (uregelrett)',
    exampleSource: '',
    exampleTarget: '',
    usageNote: '',
    conjugations: [
      { label: 'Nåtid (han)', form: 'يقرأ', transliteration: 'yaqraʾ' },
      { label: 'Fortid (han)', form: 'قرأ', transliteration: 'qaraʾa' },
    ],
  },
];

describe('bilingual tab on the desktop', () => {
  it('draws an Arabic card right to left with its verb table', async () => {
    const page = await openPage({
      desktop: true,
      seed: { ...FULL, 'lumora-enabled-langs-v3': '["en","ar"]' },
      answers: { lookup_bilingual: { value: ARABIC } },
    });
    const box = page.locator('#lumora-search-input');
    await box.click();
    await box.pressSequentially('skole');
    await card(page, 'skole').waitFor();
    await box.press('Escape');
    await page.getByRole('tab', { name: /^Oversettelse/ }).click();
    await page.getByRole('button', { name: 'Arabisk' }).click();
    await page.getByText('Oversettelse: Norsk ↔ Arabisk (العربية)').waitFor();
    const word = page.getByText('مدرسة', { exact: true }).first();
    assert.equal(await word.getAttribute('dir'), 'rtl');
    assert.equal(await word.evaluate((el) => getComputedStyle(el).direction), 'rtl');
    await page.getByRole('button', { name: /Vis verbbøyning/ }).click();
    assert.equal(await page.getByText('قرأ', { exact: true }).getAttribute('dir'), 'rtl');
    await page.getByText('Sterkt / uregelrett verb').waitFor();
    await shoot(page, 'dictionary-bilingual-arabic');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
