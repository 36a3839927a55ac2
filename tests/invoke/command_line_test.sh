#!/usr/bin/env bash
# The program itself without a display: --help and --version answer and exit 0; a start
# says plainly that no X11 display was found.
set -u
program="$1"
run="$(mktemp -d)"
chmod 700 "$run"
trap 'rm -rf "$run"' EXIT
fail=0
export XDG_RUNTIME_DIR="$run"
out="$(env -u DISPLAY "$program" --help)"; rc=$?
[ $rc -eq 0 ] && grep -q '^Bruk: lumora' <<<"$out" || { echo "FAIL: --help (exit $rc): $out"; fail=1; }
out="$(env -u DISPLAY "$program" --version)"; rc=$?
[ $rc -eq 0 ] && grep -q '^Lumora [0-9]' <<<"$out" || { echo "FAIL: --version (exit $rc): $out"; fail=1; }
err="$(env -u DISPLAY "$program" 2>&1 >/dev/null)"; rc=$?
if [ $rc -ne 101 ] || ! grep -q 'fant ingen X11-skjerm' <<<"$err" || grep -q bygging <<<"$err"; then
  echo "FAIL: no display (exit $rc): $err"
  fail=1
fi
[ $fail -eq 0 ] && echo "command line: all checks passed"
exit $fail
