#!/usr/bin/env bash
# The desktop host under a private Xvfb with a window manager (openbox) and a tray (trayer):
# the real program's windows, hints, tray, close-to-tray, second start, quit and fatal start;
# then the probe harness (the same host with a probe page) for the bridge, the events, the
# shared storage, the navigation filter and the timers of a hidden page.
#   host_x11_test.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
x11_session_start 150 199 1280x800

sandbox() { # sandbox NAME: a fresh set of per-user folders
  local d="$work/$1"
  mkdir -p "$d/data" "$d/config" "$d/home" "$d/run"
  chmod 700 "$d/run"
  export XDG_DATA_HOME="$d/data" XDG_CONFIG_HOME="$d/config" HOME="$d/home" XDG_RUNTIME_DIR="$d/run"
  export LUMORA_DICTATION_MODEL_URL="https://127.0.0.1:9/ggml-model-q5_0.bin" LUMORA_VOICE_DOWNLOAD_BASE_URL="https://127.0.0.1:9/voices"
}

window_id() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
geometry() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

close_with_window_manager() {
  # The window manager's own close key (a synthetic event to the window would be ignored).
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  xdotool key alt+F4
}

title="Lumora – Lese- og skrivestøtte"

# ---- the real program --------------------------------------------------------------
sandbox program
loaded="$work/program-loaded"
: >"$loaded"
LUMORA_LOADED_FD=9 "$build/lumora" 9>"$loaded" >"$work/program.out" 2>"$work/program.err" &
program=$!
pids+=($program)
check "hovedvinduet \"$title\" kommer innen 10 s" wait_for 10 sh -c "xdotool search --name '^$title\$' >/dev/null"
check "begge sidene er lastet" wait_for 10 sh -c "grep -q 'loaded main' '$loaded' && grep -q 'loaded caret-popup' '$loaded'"
main="$(window_id "$title")"
popup="$(window_id "Lumora Skrivestøtte")"
# The page's first layout (compact, nothing open) sizes the window and drops the built-in
# minimum size.
check "hovedvinduet får kompakt størrelse 860 x 66 fra siden" wait_for 5 sh -c "[ \"\$(xwininfo -id $main | awk '/Width:/{w=\$2} /Height:/{h=\$2} END{print w \"x\" h}')\" = 860x66 ]"
check "hovedvinduet ligger over andre vinduer" sh -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
check "hovedvinduet er uten ramme" sh -c "xprop -id $main _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0'"
check "hovedvinduet har ingen minste størrelse i kompakt visning" sh -c "! xprop -id $main WM_NORMAL_HINTS | grep -q 'minimum size: 56 by 52'"
check "forslagsvinduet finnes, 450 x 160 og skjult" sh -c "[ -n '$popup' ] && [ \"\$(xwininfo -id $popup | awk '/Width:/{w=\$2} /Height:/{h=\$2} END{print w \"x\" h}')\" = 450x160 ] && xwininfo -id $popup | grep -q IsUnMapped"
check "forslagsvinduet er uten ramme" sh -c "xprop -id $popup _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0'"
check "verktøytipset sier Skrivestøtte: AV" wait_for 5 sh -c "xdotool search --name '^Lumora – Skrivestøtte: AV\$' >/dev/null"

shot="$build/tests/host-screenshot.png"
sleep 0.5
/usr/bin/import -window root "$shot" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$main")"
# The page paints the toolbar: the window's area is not one flat colour.
spread="$(/usr/bin/convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -format '%[fx:standard_deviation]' info: 2>/dev/null ||
  convert-im6.q16 "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -format '%[fx:standard_deviation]' info:)"
check "skjermbildet viser siden i hovedvinduet ($shot)" awk -v s="$spread" 'BEGIN{exit !(s > 0.02)}'

# A button whose title a press changes shows its new title as the pointer rests on it: the
# dictation button ("Lytter..." while recording) pressed to stop, the pointer not moved after.
tooltip_width() { # the width of the shown tooltip, or nothing
  local id
  for id in $(xwininfo -root -tree | awk '/"lumora": \("lumora" "Lumora"\)/{print $1}'); do
    xwininfo -id "$id" | grep -q IsViewable || continue
    xwininfo -id "$id" | awk '/Width:/{if ($2 > 20) print $2}'
  done | head -1
}
tooltip_shown() { [ -n "$(tooltip_width)" ]; }
mkdir -p "$XDG_DATA_HOME/no.lumora.app/stt"
head -c 2000000 /dev/zero >"$XDG_DATA_HOME/no.lumora.app/stt/nb-whisper-base-q5_0.bin"
mic_x=$((X + 489)) mic_y=$((Y + 30))
xdotool mousemove $((X + 200)) $((Y + 300)); sleep 0.5
xdotool mousemove "$mic_x" "$mic_y"
wait_for 4 tooltip_shown
idle_width="$(tooltip_width)"
xdotool click 1; sleep 0.3
xdotool mousemove $((X + 200)) $((Y + 300)); sleep 1.5
xdotool mousemove "$mic_x" "$mic_y" click 1
sleep 1.5
wait_for 4 tooltip_shown
check "diktering stoppet: knappens verktøytips er ikke lenger «Lytter...» ($idle_width = $(tooltip_width))" \
  sh -c "[ -n '$idle_width' ] && [ '$(tooltip_width)' = '$idle_width' ]"
xdotool mousemove $((X + 200)) $((Y + 300))

tray_choose 3
check "Skrivestøtte fra systemstatusfeltet skifter verktøytipset til PÅ" wait_for 3 sh -c "xdotool search --name '^Lumora – Skrivestøtte: PÅ\$' >/dev/null"

close_with_window_manager "$main"
check "lukking skjuler hovedvinduet" wait_for 3 is_unmapped "$main"
check "programmet går videre etter lukking" kill -0 "$program"
"$build/lumora" >/dev/null 2>&1
check "en ny start avslutter med kode 0" [ $? -eq 0 ]
check "en ny start viser hovedvinduet igjen" wait_for 3 is_mapped "$main"
check "og gir det fokus" sh -c "xprop -root _NET_ACTIVE_WINDOW | grep -qi '$(printf '0x%x' "$main")'"

# The same user on another display is another session: it gets an instance of its own.
for n in $(seq 200 249); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  other=":$n"
  break
done
if DISPLAY="$other" wait_for 10 xdpyinfo >/dev/null 2>&1; then
  DISPLAY="$other" "$build/lumora" >/dev/null 2>&1 &
  second=$!
  pids+=($second)
  check "en start på en annen skjerm får sitt eget vindu" wait_for 10 sh -c "DISPLAY=$other xdotool search --name '^$title\$' >/dev/null"
  kill "$second" 2>/dev/null
else
  fail "den andre skjermen startet ikke"
fi

xdotool windowminimize --sync "$main" 2>/dev/null
check "hovedvinduet er minimert" wait_for 3 is_unmapped "$main"
tray_choose 1
check "Vis Lumora henter det minimerte vinduet fram" wait_for 3 is_mapped "$main"

tray_choose 7
wait_for 5 sh -c "! kill -0 $program 2>/dev/null"
wait "$program"
check "Avslutt Lumora avslutter med kode 0" [ $? -eq 0 ]

sandbox no-display
( unset DISPLAY; "$build/lumora" >/dev/null 2>"$work/fatal.err" )
code=$?
check "uten skjerm: kode 101" [ "$code" -eq 101 ]
check "uten skjerm: meldingen sier at X11-skjermen mangler" grep -q '^Lumora: fant ingen X11-skjerm' "$work/fatal.err"

# ---- the probe harness ---------------------------------------------------------------
sandbox harness
out="$work/harness.out"
"$build/tests/lumora-host-harness" >"$out" 2>"$work/harness.err" &
harness=$!
pids+=($harness)
has() { grep -qF -- "$1" "$out"; }
check "testsiden er klar i begge vinduene" wait_for 15 sh -c "grep -q 'REPORT main listening' '$out' && grep -q 'REPORT caret-popup ready caret-popup' '$out'"
while IFS= read -r expect; do
  check "broen: $expect" has "$expect"
done <<'EOF'
REPORT main ready main frozen=true inline=true
REPORT caret-popup ready caret-popup frozen=true inline=true
REPORT main invoke get_live_typing_state ok {"enabled":false,"trusted":true,"currentWord":"","replaceChars":0,"activeIndex":null,"seq":1}
REPORT main invoke insert_word_into_active_app ok
REPORT main invoke lookup_word err string:
REPORT main invoke no_such_command err string:"Command no_such_command not found"
REPORT main csp injected=false
REPORT main window.open=null
REPORT main fetch missing=404
REPORT main frame bridge=undefined handler=undefined
EOF

hmain="$(window_id "$title")"
eval "$(xdotool getwindowgeometry --shell "$hmain")"
x0=$X y0=$Y
xdotool mousemove $((X + 40)) $((Y + 20)) mousedown 1
sleep 0.4
xdotool mousemove_relative --sync 120 90
sleep 0.3
xdotool mousemove_relative --sync 30 20 mouseup 1
sleep 0.3
check "start_window_drag svarer null" has "REPORT main drag ok null"
eval "$(xdotool getwindowgeometry --shell "$hmain")"
check "dra flytter vinduet med musen (fra $x0,$y0 til $X,$Y)" [ $((X - x0)) -ge 100 -a $((Y - y0)) -ge 70 ]
hpopup="$(window_id "Lumora Skrivestøtte")"
check "forslagsvinduet vises" wait_for 3 has "REPORT caret-popup shown"
check "forslagsvinduet vises uten å ta fokus" sh -c "xprop -id $hpopup WM_HINTS | grep -q 'accepts input or input focus: False' && ! xprop -root _NET_ACTIVE_WINDOW | grep -qi '$(printf '0x%x' "$hpopup")'"
check "forslagsvinduet ligger over andre og står ikke i oppgavelinjen" sh -c "xprop -id $hpopup _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && xprop -id $hpopup _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
close_with_window_manager "$hmain"
wait_for 3 is_unmapped "$hmain"
sleep 2.2
tray_choose 4
check "Les opp markert tekst sender hendelsen" wait_for 3 has "REPORT main event lumora://speak-selection null"
ticks="$(sed -n 's/.*speak-selection null ticks2s=\([0-9]*\) hidden=true.*/\1/p' "$out" | head -1)"
check "tidtakere i skjult side går hvert 65. ms (${ticks:-ingen} på 2 s)" [ "${ticks:-0}" -ge 24 ]
check "hovedvinduet forblir skjult" is_unmapped "$hmain"

tray_choose 2 Right Down Down Down Down Down
check "Spansk sender set-language \"es\"" wait_for 3 has 'REPORT main event lumora://set-language "es"'
check "forslagsvinduet ser lagringen til hovedvinduet" wait_for 3 has "REPORT caret-popup storage caret-popup es-"
check "navigasjon bort fra programmets side avvises" wait_for 3 has "REPORT main navigation protocol=lumora:"
tray_choose 2 Right Down
check "Nynorsk sender set-language \"nn\"" wait_for 3 has 'REPORT main event lumora://set-language "nn"'

tray_choose 3
check "Skrivestøtte sender true" wait_for 3 has "REPORT main event lumora://live-typing-toggled true"
tray_choose 3
check "Skrivestøtte igjen sender false" wait_for 3 has "REPORT main event lumora://live-typing-toggled false"
tray_choose 5
check "Stopp opplesing sender speech-stopped" wait_for 3 has "REPORT main event lumora://speech-stopped null"
tray_choose 6
check "Innstillinger sender open-settings" wait_for 3 has "REPORT main event lumora://open-settings null"
check "Innstillinger viser hovedvinduet" wait_for 3 is_mapped "$hmain"
check "forslagsvinduet fikk ingen hendelser" sh -c "! grep -q 'REPORT caret-popup event' '$out'"

tray_choose 7
wait_for 5 sh -c "! kill -0 $harness 2>/dev/null"
wait "$harness"
check "testverten avslutter med kode 0" [ $? -eq 0 ]

if [ "$failures" -ne 0 ]; then
  echo "$failures feil"
  echo "--- program.err"; grep -v -i 'session bus\|dbus' "$work/program.err" | head -20
  echo "--- harness.out"; cat "$out"
  exit 1
fi
echo "alle sjekker bestått"
