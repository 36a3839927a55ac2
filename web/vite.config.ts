/// <reference types="vitest/config" />
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const here = fileURLToPath(new URL('.', import.meta.url));

// One version text for the native build and the page.
const version = readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();
if (!/^\d+\.\d+\.\d+$/.test(version)) {
  throw new Error(`VERSION holds no version: "${version}"`);
}

// OpenDyslexic comes from Debian's fonts-opendyslexic and is bundled into the build,
// so the page never loads a font from another origin.
const openDyslexicDir = '/usr/share/fonts/woff/opendyslexic';
if (!existsSync(`${openDyslexicDir}/OpenDyslexic-Regular.woff`)) {
  throw new Error(`OpenDyslexic is missing under ${openDyslexicDir}: install the Debian package fonts-opendyslexic`);
}

// Address of the download page; the host is configuration, not code.
const downloadHost = (process.env.LUMORA_DOWNLOAD_HOST ?? 'https://lumora.example').replace(/\/+$/, '');

export default defineConfig({
  base: './',
  plugins: [react(), tailwindcss()],
  define: {
    __APP_VERSION__: JSON.stringify(version),
    __DOWNLOAD_HOST__: JSON.stringify(downloadHost),
  },
  resolve: {
    alias: { '@opendyslexic': openDyslexicDir },
  },
  server: {
    fs: { allow: [here, openDyslexicDir] },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Keep the logo a file of its own: the host serves it by path.
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // The suites share the machine with builds: a first render under load can pass 5 s.
    testTimeout: 20_000,
  },
});
