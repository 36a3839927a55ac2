#!/usr/bin/env bash
# The developer tool prints what the page would receive and exits 0 for any answer.
set -u
tool="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail=0
check() {
  local want="$1"; shift
  local got
  got="$("$tool" --data "$data" "$@")"
  local rc=$?
  if [ "$got" != "$want" ] || [ $rc -ne 0 ]; then
    echo "FAIL: $* -> '$got' (exit $rc), want '$want'"
    fail=1
  fi
}
check 'ok {"active":false,"paused":false}' get_speech_playback_state
check 'ok false' get_caret_popup_pinned '{}'
check 'err "Command nope not found"' nope
check 'err "Ugyldig protokoll"' open_external_url '{"url":"ftp://x"}'
check 'err "invalid args `query` for command `predict_words`: command predict_words missing required key query"' predict_words '[]'
"$tool" >/dev/null 2>&1; [ $? -eq 2 ] || { echo "FAIL: no command should exit 2"; fail=1; }
"$tool" --bogus x >/dev/null 2>&1; [ $? -eq 2 ] || { echo "FAIL: unknown option should exit 2"; fail=1; }
[ $fail -eq 0 ] && echo "invoke: all checks passed"
exit $fail
