import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeAll } from 'vitest';
import { loadEmbeddedEngine } from '../engine';

// The page loads its embedded dictionary on first use; a test that reaches it would otherwise
// spend its own time limit loading it.
beforeAll(() => loadEmbeddedEngine().then(() => undefined), 60_000);

afterEach(() => {
  // Pure-logic suites run in the node environment, without a window.
  if (typeof window === 'undefined') return;
  cleanup();
  window.localStorage.clear();
  window.sessionStorage.clear();
  delete window.__LUMORA_BRIDGE__;
});
