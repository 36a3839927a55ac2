#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the native suites (the display tests
# on a private Xvfb), then each extra test step in scripts/tests.d/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

cd "$root/build"
status=0
# Tests without a display run in parallel; display and browser tests one at a time, since
# they share the one screen.
ctest --output-on-failure -j"$(nproc)" -LE 'x11|browser' || status=1
# grep reads all of ctest's list: with pipefail an early exit (-q) fails the pipe by SIGPIPE.
if ctest -N -L 'x11|browser' | grep 'Test *#' >/dev/null; then
  ctest --output-on-failure -j1 -L 'x11|browser' || status=1
fi
cd "$root"
for step in "$root"/scripts/tests.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $(basename "$step")"
  bash "$step" || status=1
done
exit "$status"
