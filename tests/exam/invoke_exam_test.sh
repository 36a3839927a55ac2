#!/usr/bin/env bash
# Exam mode, update status and autostart through the real router, one program run each.
set -u
tool="$1"
version="$(tr -d ' \t\r\n' < "$(dirname "$0")/../../VERSION")"
work="$(mktemp -d)"
seb_pid=""
trap '[ -n "$seb_pid" ] && kill "$seb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
unset LUMORA_EXAM_GUARD_PIN LUMORA_UPDATE_FEED_URL XDG_RUNTIME_DIR
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
fail=0
check() {
  local want="$1"; shift
  local got
  got="$("$tool" --data "$work/data" "$@")"
  if [ "$got" != "$want" ]; then
    echo "FAIL: $* -> '$got', want '$want'"
    fail=1
  fi
}
manual='{"active":true,"sebDetected":false,"manualLock":true,"networkTerminated":false,"statusLabel":"Eksamensmodus aktiv: Kun godkjent lokal ordbok og talesyntese"}'
everyday='{"active":false,"sebDetected":false,"manualLock":false,"networkTerminated":false,"statusLabel":"Skolehverdagsmodus: Lokal ordbok + klargjort for fylkets KI-tjeneste"}'
seb='{"active":true,"sebDetected":true,"manualLock":true,"networkTerminated":true,"statusLabel":"SEB-prosess aktiv: Låst i godkjent Eksamensmodus (100 % Offline)"}'

check "ok $manual" get_exam_status
check "ok $everyday" toggle_exam_mode '{"enable":false,"pin":" 8603\n"}'
check 'err "Ugyldig vakt-PIN."' toggle_exam_mode '{"enable":false,"pin":"8604"}'
LUMORA_EXAM_GUARD_PIN=4711 check "ok $everyday" toggle_exam_mode '{"enable":false,"pin":"4711"}'
LUMORA_EXAM_GUARD_PIN=4711 check 'err "Ugyldig vakt-PIN."' toggle_exam_mode '{"enable":false,"pin":"8603"}'

# A running exam browser: the status refresh finds it, and switching off is refused.
cp /bin/sleep "$work/SafeExamBrowser.exe"
"$work/SafeExamBrowser.exe" 30 &
seb_pid=$!
sleep 0.2
check "ok $seb" get_exam_status
check 'err "Kan ikke deaktivere Eksamensmodus mens Safe Exam Browser (SEB) kjører."' toggle_exam_mode '{"enable":false,"pin":"8603"}'
kill "$seb_pid"; wait "$seb_pid" 2>/dev/null; seb_pid=""

# Update status from the disk; no feed address means no network, and the status says so.
mkdir -p "$work/data/updates/staged"
printf 'x' > "$work/data/updates/staged/Lumora-Update-Setup.run"
printf '1.2.77' > "$work/data/updates/staged/staged_version.txt"
# The build tree is a portable copy: it never stages or applies an update.
check 'ok {"currentVersion":"'"$version"'","latestVersion":"'"$version"'","updateAvailable":false,"readyToInstall":false,"stagedVersion":null,"releaseNotes":null,"downloadUrl":null,"isPortable":true}' get_update_status
check 'ok false' apply_staged_update_now
# The same program outside the build tree.
mkdir -p "$work/bin"
cp "$tool" "$work/bin/lumora-invoke"
tool="$work/bin/lumora-invoke"
staged='{"currentVersion":"'"$version"'","latestVersion":"1.2.77","updateAvailable":true,"readyToInstall":true,"stagedVersion":"1.2.77","releaseNotes":null,"downloadUrl":null,"isPortable":false}'
check "ok $staged" get_update_status
check "ok ${staged/\"releaseNotes\":null/\"releaseNotes\":\"Oppdatering feilet: ingen adresse til oppdateringstjenesten er satt opp.\"}" check_for_updates_now
# Staged without the publisher's signature: nothing starts, the program keeps running.
check 'ok false' apply_staged_update_now

check 'ok false' get_autostart_status
check 'ok true' set_autostart '{"enable":true}'
check 'ok true' get_autostart_status
[ -f "$work/config/autostart/no.lumora.app.desktop" ] || { echo "FAIL: no autostart entry"; fail=1; }
check 'ok false' set_autostart '{"enable":false}'
check 'ok false' get_autostart_status

[ $fail -eq 0 ] && echo "exam and update commands: all checks passed"
exit $fail
