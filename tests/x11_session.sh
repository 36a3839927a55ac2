# Shared by the display test scripts (sourced): checks that count failures, waiting, a private
# Xvfb with a window manager (openbox) and a tray (trayer), window states, the tray menu.
# The sourcing script keeps `pids` (killed by its own cleanup) and `failures`.

pids=()
failures=0
pass() { echo "ok   $*"; }
fail() { echo "FEIL $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
  local what="$1"; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# wait_for SECONDS COMMAND...: true once the command succeeds.
wait_for() {
  local until=$((SECONDS + $1)); shift
  while [ "$SECONDS" -le "$until" ]; do "$@" && return 0; sleep 0.1; done
  return 1
}

# x11_session_start FIRST LAST SIZE: Xvfb on the first free display number of FIRST..LAST
# (exported as DISPLAY), then openbox and trayer. Exits when the server does not come up.
x11_session_start() {
  local n server found=""
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${3}x24" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    # Another session may take the same number at the same moment: then its server answers
    # and ours ends, so the display counts only once its lock names our server.
    wait_for 10 sh -c "! kill -0 $server 2>/dev/null || { [ \"\$(cat /tmp/.X$n-lock 2>/dev/null | tr -dc 0-9)\" = $server ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1; }"
    if kill -0 "$server" 2>/dev/null && [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -dc 0-9)" = "$server" ]; then
      pids+=($server)
      found=":$n"
      break
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  done
  [ -n "$found" ] || { echo "FEIL Xvfb startet ikke"; exit 1; }
  export DISPLAY="$found"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  pids+=($!)
  wait_for 10 sh -c 'xwininfo -root -tree 2>/dev/null | grep -q "\"panel\": (\"panel\" \"trayer\")"' || fail "trayer startet"
}

map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
is_mapped() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }

# tray_choose DOWNS [EXTRA KEYS...]: open the tray menu with a left click, move down, choose.
tray_choose() {
  local icon
  icon="$(xdotool search --name '^Lumora – Skrivestøtte: ' 2>/dev/null | head -1)"
  [ -n "$icon" ] || { fail "fant ikke ikonet i systemstatusfeltet"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  sleep 0.6
  local keys=()
  for _ in $(seq "$1"); do keys+=(Down); done
  shift
  xdotool key "${keys[@]}" "$@" Return
  sleep 0.5
}

# program_start BUILD WORK: the real program, its output in WORK; `program` is its process.
# pages_loaded WORK: both pages have reported that they are loaded (on descriptor 9).
program_start() {
  : >"$2/loaded"
  LUMORA_LOADED_FD=9 "$1/lumora" 9>"$2/loaded" >"$2/program.out" 2>"$2/program.err" &
  program=$!
  pids+=($program)
}
pages_loaded() { grep -q 'loaded main' "$1/loaded" && grep -q 'loaded caret-popup' "$1/loaded"; }

# live_typing_on: switches live typing on from the tray menu (its third item) until it holds.
# On a loaded machine the menu can open too late for the keys, and the page sends its stored
# setting once it has started, which can come after the tray's choice.
typing_on() { xdotool search --name '^Lumora – Skrivestøtte: PÅ$' >/dev/null; }
live_typing_on() {
  local _
  for _ in 1 2 3 4; do
    typing_on || tray_choose 3
    if wait_for 3 typing_on; then
      sleep 1.5
      typing_on && return 0
    else
      xdotool key Escape
    fi
  done
  typing_on
}
