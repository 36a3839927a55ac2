// What every end-to-end file shares: the built page on a loopback server, one Chromium per file
// (Debian's, headless), pages in browser mode or behind the fake bridge that records the commands
// the page sends, and screenshots into test-results/. A test file calls usePage() at its top:
//
//   const { openPage, callsNamed } = usePage();

import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from './server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const dist = join(here, '..', 'dist');
const results = join(here, '..', 'test-results');
const CHROMIUM = process.env.LUMORA_CHROMIUM ?? '/usr/bin/chromium';

let server;
let context;
let profile;
let fakeBridge;

async function start({ localService }) {
  assert.ok(existsSync(join(dist, 'index.html')), 'dist/index.html is missing: run npm run build first');
  await mkdir(results, { recursive: true });
  fakeBridge = await readFile(join(here, 'fakeBridge.js'), 'utf8');
  server = await startServer(dist, { localService });
  profile = await mkdtemp(join(tmpdir(), 'lumora-e2e-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    viewport: { width: 960, height: 700 },
  });
}

async function stop() {
  await context?.close();
  await server?.close();
  if (profile) await rm(profile, { recursive: true, force: true });
}

/** Window size the host gives each layout (the same rules as the native side). */
export function windowSizeFor(a) {
  if (a.micro) return { width: 64, height: 64 };
  if (!a.compact) return { width: 960, height: 700 };
  let h = 66;
  if (a.dropdownOpen) h = 480;
  else if ((a.suggestionCount ?? 0) > 0) h = Math.min(a.suggestionCount, 18) * 44 + 132 + (a.tooltipOpen ? 40 : 0);
  else if (a.tooltipOpen) h = 108;
  return { width: 860, height: h };
}

/**
 * A new page with empty storage (plus a seed), in browser mode or with the fake bridge. Every
 * route (`routes`: [url pattern, handler] pairs) and the bridge are in place before the page
 * opens, so none of its own requests can come first.
 */
export async function openPage({ desktop, seed = {}, answers = {}, query = '', routes = [] }) {
  const page = await context.newPage();
  const errors = [];
  const requested = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => requested.push(new URL(r.url()).pathname));
  for (const [pattern, handler] of routes) await page.route(pattern, handler);
  // Whatever the security policy refuses is logged by the browser; the page must need none of it.
  page.on('console', (m) => {
    if (m.type() === 'error' && m.text().includes('Content Security Policy')) errors.push(m.text());
  });
  await page.goto(`${server.base}/__blank.html`);
  await page.evaluate((s) => {
    localStorage.clear();
    sessionStorage.clear();
    for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v);
  }, seed);
  if (desktop) {
    await page.addInitScript((a) => {
      window.__FAKE_SEED__ = a;
    }, answers);
    await page.addInitScript(fakeBridge);
  }
  await page.goto(`${server.base}/index.html${query}`);
  page.errors = errors;
  page.requested = requested;
  return page;
}

/** The path of the page's embedded dictionary, a chunk of its own. */
export const EMBEDDED_CHUNK = /^\/assets\/embedded-[\w-]+\.js$/;

export const calls = (page) => page.evaluate(() => window.__fake.calls.map(({ name, args }) => ({ name, args })));
export const callsNamed = async (page, name) => (await calls(page)).filter((c) => c.name === name);
export const clearCalls = (page) => page.evaluate(() => window.__fake.calls.splice(0));
export const lastPill = async (page) => (await callsNamed(page, 'set_pill_mode')).at(-1)?.args;

/** Sizes the viewport as the host sizes the window after the newest layout request. */
export async function followWindow(page) {
  const args = await lastPill(page);
  if (args) await page.setViewportSize(windowSizeFor(args));
}

/** Waits up to 5 s for a recorded call; the predicate runs here, since the page's policy forbids eval. */
export async function waitForCall(page, name, predicate = () => true) {
  const deadline = Date.now() + 5000;
  for (;;) {
    if ((await callsNamed(page, name)).some((c) => predicate(c.args))) return;
    if (Date.now() > deadline) throw new Error(`no call ${name} matching ${predicate} within 5 s`);
    await page.waitForTimeout(20);
  }
}

/** Screenshots in the light and the dark scheme (the page follows the system's scheme live). */
export async function shoot(page, name) {
  await page.evaluate(() => document.fonts.ready);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme: scheme });
    await page.waitForTimeout(50);
    await page.screenshot({ path: join(results, `${name}-${scheme}.png`), omitBackground: true });
  }
  await page.emulateMedia({ colorScheme: 'light' });
}
/**
 * Starts the server and the browser before the calling file's tests and ends both after them.
 * `localService: false` serves the page without the stand-in local service of browser mode.
 * The browser context, the server and the fake bridge's source are read through the getters,
 * since they exist only once the tests run.
 */
export function usePage({ localService = true } = {}) {
  before(() => start({ localService }));
  after(stop);
  return {
    openPage,
    EMBEDDED_CHUNK,
    calls,
    callsNamed,
    clearCalls,
    lastPill,
    followWindow,
    waitForCall,
    shoot,
    windowSizeFor,
    get context() {
      return context;
    },
    get server() {
      return server;
    },
    get fakeBridge() {
      return fakeBridge;
    },
  };
}
