// Benchmarks of the page's code in Node; they print figures and assert nothing about time.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: new URL('..', import.meta.url).pathname,
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
  },
});
