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
  xvfb_log="$(mktemp)"
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$xvfb_log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  if [ -z "$xvfb_pid" ]; then
    echo "Fant ingen ledig X-skjerm (:90 til :140) for Xvfb" >&2
    exit 1
  fi
  up=0
  for _ in $(seq 100); do
    if xdpyinfo >/dev/null 2>&1; then up=1; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$up" -ne 1 ]; then
    echo "Xvfb startet ikke på $DISPLAY; skjermtestene kan ikke kjøres. Utdata fra Xvfb:" >&2
    cat "$xvfb_log" >&2
    exit 1
  fi
  rm -f "$xvfb_log"
fi

cd "$root/build"
status=0
# Tests without a display run in parallel; display and browser tests one at a time, since
# they share the one screen.
ctest --output-on-failure -j"$(nproc)" -LE 'x11|browser' || status=1
# The list is read whole first: grep -q stopping early would end ctest by SIGPIPE, and with
# pipefail that silently skipped the display tests.
labelled="$(ctest -N -L 'x11|browser')"
if grep -q 'Test *#' <<<"$labelled"; then
  ctest --output-on-failure -j1 -L 'x11|browser' || status=1
fi
cd "$root"
for step in "$root"/scripts/tests.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $(basename "$step")"
  bash "$step" || status=1
done
exit "$status"
