#!/usr/bin/env bash
# The update chain end to end, on a private Xvfb with a window manager and a tray: this
# build's installer and a newer one made from it (the same files, the version raised, signed
# with a key made here), the feed on a loopback https server. The installed program checks,
# stages and, once the pupil has left it alone, applies the update: it ends, the installer
# replaces it and starts the new version, with the window as it was and the user's settings
# and personal words unchanged. Then a newer installer with a bad signature: nothing starts,
# the program keeps running, and the update panel says why.
#   update_x11_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../x11_session.sh"
source "$here/installer_support.sh"
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in $(program_pids); do kill "$p" 2>/dev/null; done
  sleep 0.5
  rm -rf "$work"
}
trap cleanup EXIT
x11_session_start 150 199 1280x800

newer="$(raise "$version")"
newest="$(raise "$newer")"

home="$work/home"
mkdir -p "$home" "$work/run" "$work/tmp"
chmod 700 "$work/run"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
export LUMORA_DICTATION_MODEL_URL="https://127.0.0.1:9/ggml-model-q5_0.bin" LUMORA_VOICE_DOWNLOAD_BASE_URL="https://127.0.0.1:9/voices"
unset XDG_DESKTOP_DIR XDG_DATA_DIRS
app="$XDG_DATA_HOME/lumora/app"
title="Lumora – Lese- og skrivestøtte"

# Running copies of the installed program, wherever they were started from.
program_pids() {
  for d in /proc/[0-9]*; do
    case "$(readlink "$d/exe" 2>/dev/null)" in "$app"/*/lumora) echo "${d#/proc/}" ;; esac
  done
}
# Every X tool call is bounded, so a stuck server fails the test instead of hanging it.
xdo() { timeout 10 xdotool "$@"; }
window() { xdo search --name "^$title\$" 2>/dev/null | head -1; }
# start_installed NAME: starts the installed program (its pid in $started) and waits until its
# main page has loaded.
start_installed() {
  : >"$work/loaded"
  LUMORA_LOADED_FD=9 "$app/current/lumora" 9>"$work/loaded" >/dev/null 2>"$work/$1.err" &
  started=$!
  pids+=($started)
  wait_for 20 sh -c "grep -q 'loaded main' '$work/loaded'"
}
# Closes the shown main window with the window manager's close key, which hides it to the tray.
hide_main_window() {
  main="$(window)"
  wait_for 5 is_mapped "$main" || return 1
  xdo windowactivate --sync "$main" >/dev/null 2>&1
  xdo key alt+F4
  wait_for 5 is_unmapped "$main"
}

# ---- the publisher: a key, a loopback https host, two installers -------------------------
openssl genpkey -algorithm ed25519 -out "$work/publisher.pem" 2>/dev/null
openssl genpkey -algorithm ed25519 -out "$work/stranger.pem" 2>/dev/null
public="$(bash "$src/scripts/sign-update.sh" --public-key "$work/publisher.pem")"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/tls.key" -out "$work/tls.pem" \
  -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost >/dev/null 2>&1
mkdir -p "$work/www/lumora"
/usr/bin/python3 "$src/tests/updater/https_server.py" "$work/www" https "$work/port" "$work/tls.pem" "$work/tls.key" &
pids+=($!)
check "https-tjeneren på loopback starter" wait_for 10 test -s "$work/port"
base="https://127.0.0.1:$(cat "$work/port")"
feed="$base/lumora/version.json"

publish() { # publish VERSION KEY: an installer for VERSION from this build's, and the feed naming it
  local v="$1" key="$2" file="$work/www/lumora/lumora-setup-$1.run"
  newer_installer "$v" "$file"
  bash "$src/scripts/sign-update.sh" "$file" "$v" "$feed" "$key" >/dev/null
  printf '{"version":"%s","notes":"Nytt i %s","winInstallerUrl":"%s"}\n' "$v" "$v" "$base/lumora/lumora-setup-$v.run" \
    >"$work/www/lumora/version.json"
}

# ---- install this build's version --------------------------------------------------------
"$installer" --silent --user >/dev/null 2>&1
check "Lumora $version installeres i $app" [ -x "$app/current/lumora" ]

# A first start makes the page's storage; the pupil's personal words and a reading setting
# are put there while the program is closed.
check "første start: siden lastes" start_installed first
first=$started
storage="$XDG_DATA_HOME/no.lumora.app/webview/localstorage/lumora_localhost_0.localstorage"
check "sidens lagring finnes" wait_for 20 sh -c "[ -n \"\$(sqlite3 'file:$storage?mode=ro' 'SELECT count(*) FROM ItemTable' 2>/dev/null | grep -v '^0\$')\" ]"
tray_choose 7
wait_for 10 sh -c "! kill -0 $first 2>/dev/null" || kill -9 "$first"
wait "$first" 2>/dev/null
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n'; }
words='[{"id":"1700000000000-abcd","word":"fotosyntese","language":"nob","wordClass":"fagbegrep","definition":"Når planter lager næring av lys."}]'
sqlite3 "$storage" "INSERT INTO ItemTable VALUES ('lumora-custom-words-v1', X'$(utf16 "$words")'), ('lumora-speech-rate', X'$(utf16 1.35)');"
stored() { sqlite3 "file:$storage?mode=ro" "SELECT key || '=' || hex(value) FROM ItemTable WHERE key IN ('lumora-custom-words-v1', 'lumora-speech-rate') ORDER BY key"; }
words_before="$(stored)"
check "egne ord og lesehastighet er lagret" [ "$(wc -l <<<"$words_before")" -eq 2 ]

# The program's settings: the feed, the test key, and a clock 100 times faster.
mkdir -p "$XDG_CONFIG_HOME/lumora"
cat >"$XDG_CONFIG_HOME/lumora/settings.json" <<EOF
{"update_feed_url":"$feed","download_page_url":"$base/lumora/","update_test_ca_file":"$work/tls.pem",
 "update_test_public_key":"$public","update_test_time_scale":"100","exam_guard_pin":"4711"}
EOF
settings_before="$(sha256sum <"$XDG_CONFIG_HOME/lumora/settings.json")"

# ---- a signed newer version: checked, staged, applied while the pupil is away -------------
publish "$newer" "$work/publisher.pem"
check "Lumora $version starter" start_installed old
old=$started
check "lukket, hovedvinduet skjules i systemstatusfeltet" hide_main_window

check "oppdateringen lastes ned, klargjøres og tas i bruk: programmet avslutter" wait_for 120 sh -c "! kill -0 $old 2>/dev/null"
wait "$old"
check "programmet avsluttet med kode 0" [ $? -eq 0 ]
# The new version is this build's program under a higher version number: the feed must stop
# offering it, or the restarted program would update to it again.
printf '{"version":"%s"}\n' "$version" >"$work/www/lumora/version.json"
check "installasjonsprogrammet bytter til $newer" wait_for 60 sh -c "case \"\$(readlink '$app/current')\" in $newer.*) true ;; *) false ;; esac"
check "den nye versjonen startes" wait_for 30 sh -c "[ -n \"\$(for d in /proc/[0-9]*; do readlink \$d/exe 2>/dev/null; done | grep -x '$app/$newer\..*/lumora')\" ]"
restarted="$(program_pids | head -1)"
check "og den gamle mappen er ryddet bort" sh -c "[ \$(find '$app' -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | wc -l) -eq 1 ]"
check "vindustilstanden er lest og fjernet" wait_for 20 sh -c "[ ! -e '$XDG_DATA_HOME/no.lumora.app/auto_restart_state.json' ]"
check "systemstatusfeltet har den nye versjonen" wait_for 20 sh -c "timeout 10 xdotool search --name '^Lumora – Skrivestøtte: ' >/dev/null"
sleep 2
new_main="$(window)"
check "det nye hovedvinduet finnes" [ -n "$new_main" ]
check "og er skjult som før oppdateringen" is_unmapped "$new_main"
check "den nye versjonen holder ikke installasjonslåsen" flock -n -w 0 "$app/.install-lock" true
check "den midlertidige installasjonsfilen er borte" sh -c "! ls '$XDG_RUNTIME_DIR/lumora/'*.run >/dev/null 2>&1"
tray_choose 7
check "den nye versjonen avslutter fra systemstatusfeltet" wait_for 10 sh -c "! kill -0 $restarted 2>/dev/null"
check "innstillingene er uendret" [ "$(sha256sum <"$XDG_CONFIG_HOME/lumora/settings.json")" = "$settings_before" ]
check "egne ord og lesehastighet er uendret" [ "$(stored)" = "$words_before" ]

# ---- a newer installer with a bad signature: nothing is started ---------------------------
publish "$newest" "$work/stranger.pem"
in_place="$(readlink "$app/current")"
check "Lumora starter igjen" start_installed kept
kept=$started
check "og skjules i systemstatusfeltet" hide_main_window
# The check comes after a third of a second; an update would start nine seconds after it.
sleep 15
check "programmet kjører fortsatt" kill -0 "$kept"
check "ingenting er klargjort" sh -c "! ls '$XDG_DATA_HOME/no.lumora.app/updates/staged/'* >/dev/null 2>&1"
check "ingenting er installert" [ "$(readlink "$app/current")" = "$in_place" ]
check "ingen installasjonsfil er kopiert" sh -c "! ls '$XDG_RUNTIME_DIR/lumora/'*.run >/dev/null 2>&1"

# The update panel (Innstillinger, Om Lumora) says why; its text is read through the clipboard.
tray_choose 6
check "innstillingene åpnes" wait_for 5 is_mapped "$main"
sleep 1
eval "$(xdo getwindowgeometry --shell "$main")"
xdo mousemove $((X + 125)) $((Y + 475)) click 1
sleep 1
xdo mousemove $((X + 600)) $((Y + 205)) click 1
sleep 0.3
xdo key ctrl+a
sleep 0.3
xdo key ctrl+c
sleep 0.5
panel="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
why="Oppdatering feilet: installasjonsfilen for v$newest har ingen gyldig signatur fra Lumora for denne versjonen, og ble forkastet."
check "oppdateringspanelet sier hvorfor: «$why»" grep -qxF "$why" <<<"$panel"
tray_choose 7
check "Lumora avslutter" wait_for 10 sh -c "! kill -0 $kept 2>/dev/null"

if [ "$failures" -ne 0 ]; then
  echo "$failures feil"
  echo "--- install.log"; tail -20 "$app/install.log"
  echo "--- panel"; grep -i 'oppdater\|versjon' <<<"$panel" | head
  for f in old kept; do echo "--- $f.err"; grep -v -i 'session bus\|dbus\|Gdk-CRITICAL\|^$' "$work/$f.err" | head -10; done
  exit 1
fi
echo "alle sjekker bestått"
