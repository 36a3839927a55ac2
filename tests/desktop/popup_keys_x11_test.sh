#!/usr/bin/env bash
# Taking a suggestion never damages the pupil's text, under a private Xvfb with a window
# manager (openbox) and a private D-Bus session with the accessibility registry: the real
# program, a GTK editor (mousepad) and a terminal (xterm) as the other programs. Choosing with
# Down and accepting with Tab or Enter changes only the typed word (the whole text is compared
# before and after), the popup opens at the caret the accessibility bus tells, a focus that
# moves away or an editor that closes hides the popup and nothing is typed, a click on the
# popup's header starts no endless move, and after Ctrl+Backspace the next word gets its popup.
#   popup_keys_x11_test.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "${2:-}" != inner ]; then
  # The accessibility bus is started on demand by the session bus and keeps its socket in
  # XDG_RUNTIME_DIR: both private to this run.
  work="$(mktemp -d)"
  mkdir -p "$work/run"
  chmod 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
  timeout 300 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$build" inner "$work"
  status=$?
  rm -rf "$work"
  exit "$status"
fi

work="$3"
a11y_pids=()
cleanup() {
  for p in "${pids[@]}" "${a11y_pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT
source "$here/../x11_session.sh"
x11_session_start 250 299 1440x900
setxkbmap -layout no
check "tastaturet er norsk" sh -c "xkbcomp \"\$DISPLAY\" - 2>/dev/null | grep -q oslash"

mkdir -p "$work/data" "$work/config" "$work/home" "$work/files" "$work/invoke"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speech.raw"

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
# same_text FILE EXPECTED: the whole file is exactly the text (printf form).
same_text() { [ "$(cat "$1"; echo x)" = "$(printf "$2"; echo x)" ]; }
# one_word_replaced FILE BEFORE AFTER TYPED: the file is BEFORE, one of the words the lexicon
# suggests for TYPED and a space, then AFTER (printf forms): nothing else changed.
one_word_replaced() {
  python3 - "$1" "$2" "$3" "$4" "$build/lumora-invoke" "$work/invoke" "$here/../../resources" <<'EOF'
import json, subprocess, sys
path, before, after, typed, invoke, data, resources = sys.argv[1:8]
unescape = lambda s: s.encode().decode('unicode_escape').encode('latin-1').decode('utf-8')
text = open(path, encoding='utf-8').read()
before, after = unescape(before), unescape(after)
answer = subprocess.run([invoke, '--resources', resources, '--data', data, 'predict_words', json.dumps({'query': typed, 'language': 'all'})],
                        capture_output=True, text=True).stdout
words = {item['word'] for item in json.loads(answer[3:])} if answer.startswith('ok ') else set()
ok = text.startswith(before) and text.endswith(after) and len(text) > len(before) + len(after)
word = text[len(before):len(text) - len(after)] if ok else ''
ok = ok and word.endswith(' ') and word[:-1] in words
print(f'  teksten: {text!r}')
sys.exit(0 if ok else 1)
EOF
}

# ---- the program ------------------------------------------------------------------------
program_start "$build" "$work"
check "begge sidene er lastet" wait_for 40 pages_loaded "$work"
popup="$(xdotool search --name '^Lumora Skrivestøtte$' 2>/dev/null | head -1)"
check "verktøytipset sier Skrivestøtte: AV" wait_for 5 sh -c "xdotool search --name '^Lumora – Skrivestøtte: AV\$' >/dev/null"
check "skrivestøtte slått på fra systemstatusfeltet" live_typing_on

# ---- the other programs -----------------------------------------------------------------
editor_pid=""
editor=""
# editor_open NAME TEXT [MOUSEPAD OPTIONS]: a fresh file in mousepad, focused, caret placed.
a11y_address=""
# The programs the accessibility registry knows; a new one sends its events once it is there.
a11y_apps() {
  gdbus call --address "$a11y_address" --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
    --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null | grep -o "/org/a11y/atspi/accessible/root'" | wc -l
}
editor_open() {
  local file="$work/files/$1" apps=0
  [ -n "$a11y_address" ] && apps="$(a11y_apps)"
  printf "$2" >"$file"
  mousepad --disable-server "${@:3}" "$file" >>"$work/mousepad.out" 2>&1 &
  editor_pid=$!
  pids+=($editor_pid)
  wait_for 15 sh -c "xdotool search --name '^$file - Mousepad\$' >/dev/null" || { fail "mousepad åpner $1"; return 1; }
  if [ -n "$a11y_address" ]; then
    wait_for 10 sh -c "[ \$(gdbus call --address '$a11y_address' --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null | grep -o \"/org/a11y/atspi/accessible/root'\" | wc -l) -gt $apps ]" ||
      fail "mousepad melder seg på tilgjengelighetsbussen"
  fi
  editor="$(xdotool search --name "^$file - Mousepad\$" | head -1)"
  # Always the same place, well away from where the pointer is parked.
  xdotool windowmove --sync "$editor" 60 160 >/dev/null 2>&1
  xdotool windowactivate --sync "$editor" >/dev/null 2>&1
  wait_for 5 sh -c "[ \"\$(printf '%d' \"\$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')\")\" = '$editor' ]"
}
# editor_save NAME: Ctrl+S, then wait until the title says it is saved.
editor_save() {
  xdotool windowactivate --sync "$editor" >/dev/null 2>&1
  xdotool key ctrl+s
  wait_for 5 sh -c "xdotool search --name '^$work/files/$1 - Mousepad\$' >/dev/null"
}
editor_quit() {
  xdotool windowactivate --sync "$editor" >/dev/null 2>&1
  xdotool key ctrl+q
  wait_for 5 sh -c "! kill -0 $editor_pid 2>/dev/null" || kill "$editor_pid" 2>/dev/null
}
clipboard_is() { [ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
# before_accept / accepted: a clipboard text from before, held by xclip, which ends once the
# replacement takes the clipboard for its word; the text comes back 400 ms after the paste
# key, and then the replacement is done.
clip_holder=""
before_accept() {
  printf 'forrige utklipp' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  clip_holder=$!
  pids+=($clip_holder)
  wait_for 3 clipboard_is 'forrige utklipp'
}
accepted() { wait_for 10 sh -c "! kill -0 $clip_holder 2>/dev/null" && wait_for 5 clipboard_is 'forrige utklipp'; }
shown() { wait_for 10 is_mapped "$popup"; }
hidden() { wait_for 10 is_unmapped "$popup"; }
shot() { /usr/bin/import -window root "$build/tests/popup-keys-$1.png" 2>/dev/null; }

# The accessibility bus: the editor starts it; the test ends it with the session.
editor_open start.txt 'x\n'
a11y_launcher="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.Bus 2>/dev/null | tr -dc 0-9)"
[ -n "$a11y_launcher" ] && a11y_pids+=("$a11y_launcher") && a11y_pids+=($(pgrep -P "$a11y_launcher"))
a11y_address="$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress 2>/dev/null | sed "s/^('//; s/',)\$//")"
registry="$(gdbus call --address "$a11y_address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.atspi.Registry 2>/dev/null | tr -dc 0-9)"
[ -n "$registry" ] && a11y_pids+=("$registry")
check "tilgjengelighetsbussen kjører" [ -n "$a11y_address" ]
editor_quit

# ---- accepting in the middle of a line, with Down and Enter -----------------------------
text='Jeg liker is og kake i dag.\nDet er lengre enn en mil.\n'
editor_open midt.txt "$text" --line=1 --column=9
read -r wx wy ww wh <<<"$(geometry "$editor")"
# The pointer rests far from the caret: the popup must still open at the caret.
xdotool mousemove 1400 880
xdotool type --delay 50 " sjokolate"
check "midt i linja: forslagsvinduet vises" shown
near_caret() {
  read -r px py _ _ <<<"$(geometry "$popup")"
  [ "$px" -ge "$wx" ] && [ "$px" -le $((wx + 260)) ] && [ "$py" -ge $((wy + 20)) ] && [ "$py" -le $((wy + 160)) ]
}
# Placed anew with each letter: the last one's place counts.
check "forslagsvinduet står ved skrivemerket, ikke ved pekeren (vinduet $wx,$wy)" wait_for 3 near_caret
echo "  forslagsvinduet: $(geometry "$popup")"
shot midt
before_accept
xdotool key Down
xdotool key Return
check "midt i linja: forslagsvinduet skjules etter Enter" hidden
check "midt i linja: ordet er satt inn" accepted
editor_save midt.txt
check "midt i linja: bare det skrevne ordet er byttet (Down, Enter)" \
  one_word_replaced "$work/files/midt.txt" 'Jeg liker ' ' is og kake i dag.\nDet er lengre enn en mil.\n' sjokolate
editor_quit

# ---- accepting on an earlier line, with Down, Down and Tab ------------------------------
editor_open tidligere.txt "$text" --line=1 --column=27
xdotool type --delay 50 " vidre"
check "tidligere linje: forslagsvinduet vises" shown
before_accept
xdotool key Down
xdotool key Down
xdotool key Tab
check "tidligere linje: forslagsvinduet skjules etter Tab" hidden
check "tidligere linje: ordet er satt inn" accepted
editor_save tidligere.txt
check "tidligere linje: bare det skrevne ordet er byttet (Down, Down, Tab)" \
  one_word_replaced "$work/files/tidligere.txt" 'Jeg liker is og kake i dag. ' '\nDet er lengre enn en mil.\n' vidre
editor_quit

# ---- after Ctrl+Backspace and Ctrl+A the next word gets its popup ------------------------
editor_open snarvei.txt 'Her er et hus\n' --line=1 --column=13
xdotool key ctrl+BackSpace
xdotool type --delay 50 "skjole"
check "etter Ctrl+Backspace får neste ord forslag" shown
xdotool key Escape
hidden
xdotool key ctrl+a BackSpace
xdotool type --delay 50 "skjole"
check "etter Ctrl+A og Backspace får neste ord forslag" shown
xdotool key Escape
hidden
editor_save snarvei.txt
check "snarveiene gjorde det redigeringsprogrammet gjør" \
  sh -c "[ \"\$(cat '$work/files/snarvei.txt')\" = skjole ]"
editor_quit

# ---- a terminal: Tab and Enter never reach it while a row is chosen ----------------------
terminal_run() { # terminal_run NAME: xterm writing what is typed into the file NAME
  xterm -T "lumora-test-$1" -e sh -c "cat > '$work/files/$1'" &
  terminal_pid=$!
  pids+=($terminal_pid)
  wait_for 10 sh -c "xdotool search --name '^lumora-test-$1\$' >/dev/null" || { fail "xterm starter"; return 1; }
  terminal="$(xdotool search --name "^lumora-test-$1\$" | head -1)"
  xdotool windowactivate --sync "$terminal" >/dev/null 2>&1
  sleep 0.3
}
terminal_run xterm-tab.txt
xdotool mousemove 1400 880
xdotool type --delay 50 "jeg liker fotbal"
check "xterm: forslagsvinduet vises" shown
before_accept
xdotool key Down
xdotool key Tab
check "xterm: forslagsvinduet skjules etter Tab" hidden
check "xterm: ordet er satt inn" accepted
xdotool key Return ctrl+d
check "xterm: programmet i terminalen er ferdig" wait_for 5 sh -c "! kill -0 $terminal_pid 2>/dev/null"
check "xterm: bare det skrevne ordet er byttet (Down, Tab)" \
  one_word_replaced "$work/files/xterm-tab.txt" 'jeg liker ' '\n' fotbal
terminal_run xterm-enter.txt
xdotool type --delay 50 "det er en fotbal"
check "xterm: forslagsvinduet vises igjen" shown
before_accept
xdotool key Down
xdotool key Return
check "xterm: forslagsvinduet skjules etter Enter" hidden
check "xterm: ordet er satt inn igjen" accepted
check "xterm: Enter sendte ikke den halve linja" same_text "$work/files/xterm-enter.txt" ''
xdotool key Return ctrl+d
check "xterm: programmet i terminalen er ferdig igjen" wait_for 5 sh -c "! kill -0 $terminal_pid 2>/dev/null"
check "xterm: bare det skrevne ordet er byttet (Down, Enter)" \
  one_word_replaced "$work/files/xterm-enter.txt" 'det er en ' '\n' fotbal

# ---- the focus moves on without a click -------------------------------------------------
xterm -T lumora-test-scratch -e sh -c 'cat > /dev/null' &
scratch_pid=$!
pids+=($scratch_pid)
wait_for 10 sh -c "xdotool search --name '^lumora-test-scratch\$' >/dev/null"
scratch="$(xdotool search --name '^lumora-test-scratch$' | head -1)"
editor_open fokus.txt 'abc\n' --line=1 --column=3
xdotool type --delay 50 " skjole"
check "fokus: forslagsvinduet vises" shown
xdotool windowactivate --sync "$scratch" >/dev/null 2>&1
check "fokus flyttet uten klikk: forslagsvinduet skjules" hidden
xdotool key Down Tab
sleep 0.5
editor_save fokus.txt
check "fokus flyttet: ingenting ble skrevet i redigeringsprogrammet" same_text "$work/files/fokus.txt" 'abc skjole\n'
editor_quit

# ---- the editor closes while the popup shows --------------------------------------------
editor_open lukk.txt 'Vi skal på\n' --line=1 --column=10
xdotool type --delay 50 " sjino"
check "lukk: forslagsvinduet vises" shown
xdotool key alt+F4
check "lukk: lagre-spørsmålet kommer" wait_for 5 sh -c "[ \"\$(printf '%d' \"\$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')\")\" != '$editor' ]"
check "lukk: forslagsvinduet skjules og dekker ikke spørsmålet" hidden
shot lukk-dialog
xdotool key Down Tab
xdotool key Escape
check "lukk: tilbake i redigeringsprogrammet" wait_for 5 sh -c "[ \"\$(printf '%d' \"\$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')\")\" = '$editor' ]"
editor_save lukk.txt
check "lukk: ingenting ble skrevet i redigeringsprogrammet" same_text "$work/files/lukk.txt" 'Vi skal på sjino\n'
editor_quit

# ---- a click on the popup's header ------------------------------------------------------
editor_open flytt.txt 'Her\n' --line=1 --column=3
xdotool type --delay 50 " skjole"
check "flytt: forslagsvinduet vises" shown
sleep 0.5
read -r px py _ _ <<<"$(geometry "$popup")"
# A click as a hand makes it, the button down for a moment.
xdotool mousemove $((px + 14)) $((py + 17)) mousedown 1
sleep 0.1
xdotool mouseup 1
xdotool mousemove $((px + 300)) $((py + 250))
sleep 0.5
read -r qx qy _ _ <<<"$(geometry "$popup")"
check "et klikk på overlinja flytter ikke vinduet etter pekeren ($px,$py -> $qx,$qy)" sh -c "[ $qx = $px ] && [ $qy = $py ]"
xdotool type --delay 50 "a"
xdotool key BackSpace
# Dragged with the button held, it follows; released, it stays.
xdotool mousemove $((px + 14)) $((py + 17)) mousedown 1
sleep 0.2
for step in 1 2 3 4 5; do xdotool mousemove $((px + 14 + step * 30)) $((py + 17 + step * 20)); sleep 0.05; done
xdotool mouseup 1
left_of() { [ "$(geometry "$popup" | cut -d' ' -f1)" -ge "$1" ]; }
check "draget flytter vinduet" wait_for 3 left_of $((px + 100))
read -r rx ry _ _ <<<"$(geometry "$popup")"
xdotool mousemove 50 50
sleep 0.5
read -r sx sy _ _ <<<"$(geometry "$popup")"
check "sluppet knapp: vinduet står der det ble satt ($rx,$ry -> $sx,$sy)" sh -c "[ $sx = $rx ] && [ $sy = $ry ]"
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
xdotool type --delay 50 "x"
editor_save flytt.txt
check "flytt: ingen taster gikk tapt (a, BackSpace, x)" same_text "$work/files/flytt.txt" 'Her skjolex\n'
editor_quit

check "ingen feil om utklippstavlen" sh -c "! grep -q 'feil ved utklippstavle' '$work/program.err'"
kill -0 "$program" || fail "programmet lever"
if [ "$failures" -gt 0 ]; then
  echo "--- program.err"; tail -20 "$work/program.err"
  exit 1
fi
echo "alle sjekker bestått"
