#!/usr/bin/env bash
# The real installer of this build, in a sandboxed home: install, update to a newer version,
# a damaged and an interrupted install that change nothing, a folder that is not ours, and
# the uninstall script, which leaves the files as they were before (listed before and after).
# The program's own settings and data are never touched.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../x11_session.sh"
source "$here/installer_support.sh"
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
newer="$(raise "$version")"
newer_installer "$newer" "$work/lumora-setup-$newer.run"

home="$work/home"
mkdir -p "$home" "$work/tmp"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" TMPDIR="$work/tmp"
unset XDG_DATA_DIRS XDG_DESKTOP_DIR
# Settings and data of the program, which no install may touch.
mkdir -p "$XDG_CONFIG_HOME/lumora" "$XDG_DATA_HOME/no.lumora.app/webview"
echo '{"exam_guard_pin":"4711"}' >"$XDG_CONFIG_HOME/lumora/settings.json"
echo 'egne ord' >"$XDG_DATA_HOME/no.lumora.app/webview/storage"
user_data() { find "$XDG_CONFIG_HOME/lumora" "$XDG_DATA_HOME/no.lumora.app" -type f -exec sha256sum {} + | sort; }
data_before="$(user_data)"
files() { (cd "$home" && find . \( -type f -o -type l \) | sort); }
before="$(files)"

app="$XDG_DATA_HOME/lumora/app"
versions() { find "$app" -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | sort; }
current() { readlink "$app/current"; }

# ---- help -----------------------------------------------------------------------------
help="$("$installer" --help)"
check "--help nevner --silent" grep -q -- '--silent' <<<"$help"
check "--help nevner --target=MAPPE" grep -q -- '--target=MAPPE' <<<"$help"
"$installer" --nei >/dev/null 2>&1
check "et ukjent valg avvises med kode 2" [ $? -eq 2 ]

# ---- first install, per user ------------------------------------------------------------
out="$("$installer" --silent --user 2>&1)"
code=$?
check "stille installasjon lykkes (kode $code)" [ "$code" -eq 0 ]
check "stille installasjon skriver ingenting" [ -z "$out" ]
check "programmet ligger i $app/current" [ -x "$app/current/lumora" ]
check "current peker på en mappe for $version" sh -c "case '$(current)' in $version.*) true ;; *) false ;; esac"
check "ordboka er byggets egen" cmp -s "$src/resources/lumora_seed.db" "$app/current/resources/lumora_seed.db"
check "stavetreet er byggets eget" cmp -s "$src/resources/lumora_seed.trie" "$app/current/resources/lumora_seed.trie"
check "siden, lisensene og kildene følger med" sh -c "[ -s '$app/current/web/index.html' ] && [ -s '$app/current/licences/SOURCES.md' ] && [ -s '$app/current/licences/GPL-2' ] && [ -s '$app/current/source/lumora-source.tar.gz' ]"
check "avinstalleringen ligger i installasjonsmappen" [ -x "$app/uninstall" ]
menu="$XDG_DATA_HOME/applications/lumora.desktop"
check "programmenyen har lumora.desktop" [ -f "$menu" ]
check "oppføringen starter $app/current/lumora" grep -qxF "Exec=\"$app/current/lumora\"" "$menu"
check "oppføringen har Icon=lumora" grep -qx 'Icon=lumora' "$menu"
for size in 192x192 512x512; do
  check "ikonet ligger i hicolor/$size" [ -s "$XDG_DATA_HOME/icons/hicolor/$size/apps/lumora.png" ]
done
check "programmet finner bibliotekene sine" sh -c "! ldd '$app/current/lumora' | grep -q 'not found'"
first="$(current)"

# ---- an update into the same folder ----------------------------------------------------
"$work/lumora-setup-$newer.run" --silent --target="$app" >/dev/null 2>&1
check "oppdateringen til $newer lykkes" [ $? -eq 0 ]
check "current peker på $newer" sh -c "case '$(current)' in $newer.*) true ;; *) false ;; esac"
check "den gamle versjonsmappen er borte" sh -c "[ ! -e '$app/$first' ] && [ \$(find '$app' -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | wc -l) -eq 1 ]"
second="$(current)"

# ---- a damaged installer, an interrupted install, a folder that is not ours -------------
head -c 50000000 "$installer" >"$work/damaged.run"
chmod 755 "$work/damaged.run"
err="$("$work/damaged.run" --silent --target="$app" 2>&1 >/dev/null)"
code=$?
check "en ufullstendig installasjonsfil feiler (kode $code)" [ "$code" -ne 0 ]
check "og sier hvorfor: $err" grep -q 'skadet eller ufullstendig' <<<"$err"
check "og rører ikke installasjonen" sh -c "[ '$(current)' = '$second' ] && [ \$(find '$app' -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | wc -l) -eq 1 ]"

setsid "$installer" --silent --target="$app" >/dev/null 2>&1 &
inst=$!
pids+=($inst)
wait_for 60 sh -c "find '$app' -mindepth 2 -maxdepth 2 -name .incomplete | grep -q . && [ \$(du -sm '$app' | cut -f1) -gt \$(du -sm '$app/$second' | cut -f1) ]"
kill -9 -- -"$(ps -o pgid= -p "$inst" | tr -d ' ')" 2>/dev/null
wait "$inst" 2>/dev/null
check "avbrutt midt i utpakkingen: current er som før" [ "$(current)" = "$second" ]
check "og programmet er helt" cmp -s "$src/resources/lumora_seed.db" "$app/current/resources/lumora_seed.db"
"$installer" --silent --target="$app" >/dev/null 2>&1
check "neste installasjon lykkes" [ $? -eq 0 ]
check "og rydder bort det halve" sh -c "! find '$app' -name .incomplete | grep -q . && [ \$(find '$app' -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | wc -l) -eq 1 ]"

mkdir -p "$home/annet"
echo viktig >"$home/annet/fil.txt"
"$installer" --silent --target="$home/annet" >/dev/null 2>"$work/other.err"
check "en mappe som ikke er Lumoras avvises" [ $? -ne 0 ]
check "og blir som den var" sh -c "[ \"\$(ls -A '$home/annet')\" = fil.txt ] && grep -qx viktig '$home/annet/fil.txt'"
rm -rf "$home/annet"

check "innstillinger og data er urørt" [ "$(user_data)" = "$data_before" ]

# ---- remove -----------------------------------------------------------------------------
"$app/uninstall" --silent
check "avinstalleringen lykkes" [ $? -eq 0 ]
after="$(files)"
check "de samme filene som før installasjonen" [ "$after" = "$before" ]
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")

# ---- as an ordinary user --------------------------------------------------------------------
# Without root's rights the default is the user's own data folder, and /opt is refused.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  plain="$work/plain"
  mkdir -p "$plain"
  chmod 755 "$work"
  chown 65534:65534 "$plain"
  as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$plain" XDG_DATA_HOME= TMPDIR="$plain" "$@"; }
  as_nobody "$installer" --silent >/dev/null 2>&1
  check "en vanlig bruker får Lumora i ~/.local/share/lumora/app" [ -x "$plain/.local/share/lumora/app/current/lumora" ]
  check "og i sin egen programmeny" [ -f "$plain/.local/share/applications/lumora.desktop" ]
  as_nobody "$plain/.local/share/lumora/app/uninstall" --silent
  check "og fjernes igjen" sh -c "[ ! -e '$plain/.local/share/lumora' ] && [ ! -e '$plain/.local/share/applications/lumora.desktop' ]"
  as_nobody "$installer" --silent --target=/opt/lumora-test-$$ >/dev/null 2>"$work/opt.err"
  check "uten rettigheter til /opt: en melding, ingenting laget" sh -c "grep -q 'kjør som root' '$work/opt.err' && [ ! -e /opt/lumora-test-$$ ]"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures feil"
  exit 1
fi
echo "alle sjekker bestått"
