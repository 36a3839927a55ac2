#!/usr/bin/env bash
# The suggestion popup road end to end, under a private Xvfb with a window manager (openbox)
# and a tray (trayer): the real program with live typing switched on from the tray, a word
# typed into another program (a small editor), the caret popup shown beside the caret without
# taking the focus, Tab replacing the word, the clipboard from before coming back; then the
# editor's selection read aloud (SDL's disk audio driver).
#   popup_road_x11_test.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
cleanup() {
  exec 7>&- 2>/dev/null
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../x11_session.sh"
x11_session_start 200 249 1280x900
setxkbmap -layout no

mkdir -p "$work/data" "$work/config" "$work/home" "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speech.raw"

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }

# ---- the other program ----------------------------------------------------------------
mkfifo "$work/editor.in"
"$build/tests/lumora-test-text-editor" "Lumora testredigering" <"$work/editor.in" >"$work/editor.out" 2>&1 &
pids+=($!)
exec 7>"$work/editor.in"
check "redigeringsvinduet kommer" wait_for 10 grep -q '^ready ' "$work/editor.out"
editor="$(sed -n 's/^ready //p' "$work/editor.out" | head -1)"
# The pointer rests inside the editor: without the accessibility bus the popup's anchor is the
# pointer at the last key, kept to the window typed into.
read -r ex ey _ _ <<<"$(geometry "$editor")"
rest_x=$((ex + 40)) rest_y=$((ey + 60))
editor_cmd() { echo "$*" >&7; }
buffer_is() { # buffer_is TEXT (escaped as the editor prints it)
  local before
  before="$(grep -c '^buffer ' "$work/editor.out")"
  editor_cmd print
  wait_for 2 sh -c "[ \$(grep -c '^buffer ' '$work/editor.out') -gt $before ]" || return 1
  [ "$(grep '^buffer ' "$work/editor.out" | tail -1)" = "buffer $1" ]
}

# ---- the program ----------------------------------------------------------------------
program_start "$build" "$work"
check "begge sidene er lastet" wait_for 40 pages_loaded "$work"
popup="$(xdotool search --name '^Lumora Skrivestøtte$' 2>/dev/null | head -1)"
check "forslagsvinduet finnes og er skjult" sh -c "[ -n '$popup' ] && xwininfo -id '$popup' | grep -q IsUnMapped"
check "verktøytipset sier Skrivestøtte: AV" wait_for 5 sh -c "xdotool search --name '^Lumora – Skrivestøtte: AV\$' >/dev/null"
check "skrivestøtte slått på fra systemstatusfeltet" live_typing_on

replace_round() { # replace_round TYPED EXPECTED_BUFFER
  local typed="$1" expected="$2"
  editor_cmd clipboard "forrige utklipp"
  sleep 0.2
  xdotool windowactivate --sync "$editor" >/dev/null 2>&1
  editor_cmd focus
  sleep 0.3
  # The caret anchor is the pointer at the last key: rest it inside the editor.
  xdotool mousemove $rest_x $rest_y
  xdotool type --delay 40 "$typed"
  check "«$typed»: forslagsvinduet vises" wait_for 10 is_mapped "$popup"
  read -r px py pw ph <<<"$(geometry "$popup")"
  check "«$typed»: forslagsvinduet står ved skrivemerket ($px,$py ${pw}x$ph)" \
    sh -c "[ '$px' -ge $rest_x ] && [ '$px' -le $((rest_x + 40)) ] && [ '$py' -ge $((rest_y + 20)) ] && [ '$py' -le $((rest_y + 60)) ] && [ '$pw' = 480 ]"
  check "«$typed»: fokus er fortsatt i redigeringsvinduet" [ "$(active)" = "$editor" ]
  check "«$typed»: forslagsvinduet ligger over andre vinduer" sh -c "xprop -id '$popup' _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  check "«$typed»: forslagsvinduet tar ikke tastaturet" sh -c "xprop -id '$popup' WM_HINTS | grep -q 'accepts input or input focus: False'"
  sleep 0.8
  /usr/bin/import -window root "$build/tests/popup-road-$typed.png" 2>/dev/null
  xdotool key Down
  sleep 0.3
  xdotool key Tab
  check "«$typed»: Tab bytter ordet (bufferen blir «$expected»)" wait_for 10 buffer_is "$expected"
  check "«$typed»: forslagsvinduet skjules" wait_for 10 is_unmapped "$popup"
  sleep 0.6
  check "«$typed»: utklippstavlen fra før er tilbake" \
    [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "forrige utklipp" ]
}

replace_round skjole "skole "
replace_round Skjole "skole Skole "
check "ingen feil på standard feil" sh -c "! grep -q 'feil ved utklippstavle' '$work/program.err'"

# ---- layout changes leave nothing stale on screen ------------------------------------------
IM_CONVERT=/usr/bin/convert-im6.q16
[ -x "$IM_CONVERT" ] || IM_CONVERT=/usr/bin/convert
main="$(xdotool search --name '^Lumora – Lese- og skrivestøtte$' 2>/dev/null | head -1)"
shoot() { # shoot NAME: the whole screen, pointer parked in a corner
  xdotool mousemove 2 898
  sleep 1
  /usr/bin/import -window root "$build/tests/popup-road-$1.png" 2>/dev/null
}
# black_below NAME X Y W BOTTOM: the screen from the main window's lower edge down to BOTTOM
# (the old, larger layout's edge), across W pixels, holds no paint: under Xvfb without a
# compositor an uncovered or transparent area is black.
black_below() {
  local name="$1" x="$2" w="$4" bottom="$5" y
  read -r _ y _ h <<<"$(geometry "$main")"
  local top=$((y + h - 4)) height=$((bottom - y - h + 4))
  [ "$height" -gt 0 ] || return 0
  local max
  max="$("$IM_CONVERT" "$build/tests/popup-road-$name.png" -crop "${w}x${height}+${x}+${top}" +repage -format '%[fx:maxima]' info: 2>/dev/null)"
  awk -v m="${max:-1}" 'BEGIN{exit !(m < 0.02)}'
}
# Nothing else on screen below the toolbar while its layouts change.
xdotool windowminimize --sync "$editor" >/dev/null 2>&1 || xdotool windowunmap --sync "$editor"
read -r mx my mw mh <<<"$(geometry "$main")"
check "hovedvinduet er kompakt (${mw}x$mh)" [ "$mw" = 860 ]
# Full layout by its expand button, then back to compact by its shrink button.
xdotool mousemove $((mx + 787)) $((my + 31)) click 1
check "utvid gir full visning 960 x 700" wait_for 5 sh -c "[ \"\$(xwininfo -id $main | awk '/Width:/{print \$2}')\" = 960 ]"
read -r fx fy fw fh <<<"$(geometry "$main")"
shoot main-full
xdotool mousemove $((fx + 870)) $((fy + 46)) click 1
check "krymp gir kompakt visning igjen" wait_for 5 sh -c "[ \"\$(xwininfo -id $main | awk '/Width:/{print \$2}')\" = 860 ]"
shoot main-compact-after-full
check "fra full til kompakt: ingenting gammelt står igjen under verktøylinjen" black_below main-compact-after-full "$fx" "$fy" "$fw" $((fy + fh))
# The compact search list grows the window and shrinks it again.
read -r mx my mw mh <<<"$(geometry "$main")"
xdotool mousemove $((mx + 300)) $((my + 31)) click 1
sleep 0.3
xdotool type --delay 60 "skjole"
check "søkelisten gjør vinduet høyere" wait_for 5 sh -c "[ \"\$(xwininfo -id $main | awk '/Height:/{print \$2}')\" -gt 200 ]"
read -r _ _ _ dh <<<"$(geometry "$main")"
shoot main-compact-list
xdotool key ctrl+a BackSpace
check "tom søkeboks gjør vinduet lavt igjen" wait_for 5 sh -c "[ \"\$(xwininfo -id $main | awk '/Height:/{print \$2}')\" -lt 120 ]"
shoot main-compact-after-list
check "fra søkeliste til kompakt: ingen gamle rader står igjen" black_below main-compact-after-list "$mx" "$my" "$mw" $((my + dh))

# The popup switched to compact rows by its own button, with a click that takes no focus.
xdotool windowmap --sync "$editor" >/dev/null 2>&1
xdotool windowactivate --sync "$editor" >/dev/null 2>&1
editor_cmd focus
sleep 0.3
xdotool mousemove $rest_x $rest_y
xdotool type --delay 40 "skjole"
check "forslagsvinduet vises igjen etter søkeboksen i hovedvinduet" wait_for 3 is_mapped "$popup"
sleep 0.5
read -r px py pw ph <<<"$(geometry "$popup")"
xdotool mousemove $((px + 337)) $((py + 17)) click 1
check "Kompakt-knappen gjør forslagsvinduet 270 bredt" wait_for 3 sh -c "[ \"\$(xwininfo -id $popup | awk '/Width:/{print \$2}')\" = 270 ]"
check "klikk i forslagsvinduet tar ikke fokus" [ "$(active)" = "$editor" ]
shoot popup-compact
read -r px2 py2 pw2 ph2 <<<"$(geometry "$popup")"
xdotool mousemove $((px2 + 129)) $((py2 + 17)) click 1
check "Full-knappen gjør forslagsvinduet 480 bredt igjen" wait_for 3 sh -c "[ \"\$(xwininfo -id $popup | awk '/Width:/{print \$2}')\" = 480 ]"
# Dragged by its grip the popup pins where it was put; "Låst" lets it follow the caret again.
read -r px py pw ph <<<"$(geometry "$popup")"
xdotool mousemove $((px + 14)) $((py + 17)) mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6; do xdotool mousemove $((px + 14 + step * 50)) $((py + 17 + step * 30)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
read -r qx qy _ _ <<<"$(geometry "$popup")"
check "draget flytter forslagsvinduet ($px,$py -> $qx,$qy)" sh -c "[ '$qx' -ge $((px + 200)) ] && [ '$qy' -ge $((py + 120)) ]"
check "draget tok ikke fokus fra redigeringsvinduet" [ "$(active)" = "$editor" ]
xdotool mousemove $rest_x $rest_y
xdotool key Escape
check "Escape skjuler forslagsvinduet" wait_for 3 is_unmapped "$popup"
check "Escape la ikke noe inn i bufferen" buffer_is 'skole Skole skjole'
xdotool type --delay 40 " skjole"
check "forslagsvinduet vises igjen" wait_for 3 is_mapped "$popup"
read -r rx ry _ _ <<<"$(geometry "$popup")"
check "et låst forslagsvindu står der det ble satt ($rx,$ry)" sh -c "[ '$rx' = '$qx' ] && [ '$ry' = '$qy' ]"
sleep 0.5
xdotool mousemove $((rx + 445)) $((ry + 17)) click 1
sleep 0.3
xdotool mousemove $rest_x $rest_y
xdotool key Escape
wait_for 3 is_unmapped "$popup"
xdotool type --delay 40 " skjole"
check "forslagsvinduet vises etter opplåsing" wait_for 3 is_mapped "$popup"
read -r sx sy _ _ <<<"$(geometry "$popup")"
check "opplåst følger forslagsvinduet skrivemerket igjen ($sx,$sy)" sh -c "[ '$sx' -le $((rest_x + 40)) ] && [ '$sy' -le $((rest_y + 60)) ]"
xdotool key Escape
wait_for 3 is_unmapped "$popup"

# ---- the selection read aloud -----------------------------------------------------------
editor_cmd primary "Dette er markert tekst"
sleep 0.2
: >"$work/speech.raw"
tray_choose 4
check "markert tekst hentes fra PRIMARY" wait_for 5 grep -q '^primary-asked' "$work/editor.out"
check "markert tekst leses opp (lyd til disk)" wait_for 15 sh -c "[ \$(stat -c %s '$work/speech.raw' 2>/dev/null || echo 0) -gt 10000 ]"
check "bufferen er urørt av opplesingen" buffer_is "skole Skole skjole skjole skjole"

kill -0 "$program" || fail "programmet lever"
if [ "$failures" -gt 0 ]; then
  echo "--- program.err"; tail -20 "$work/program.err"
  echo "--- editor.out"; tail -20 "$work/editor.out"
  exit 1
fi
echo "alle sjekker bestått"
