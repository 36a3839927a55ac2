#!/usr/bin/env bash
# The page: type check, build into web/dist, unit tests (Vitest), the browser run
# (Playwright driving Debian's Chromium, headless) and the page's benchmarks (figures only).
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/web"
if [ ! -d node_modules ]; then
  npm ci --no-audit --no-fund
fi
npm run typecheck
npm run build
npm test
npm run e2e
npm run bench
