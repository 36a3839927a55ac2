#!/bin/sh
# Lumora @VERSION@: a self-extracting installer. This script is followed by a gzip-compressed tar
# archive of the program (its payload); run it with --help for the options.
#
# Each version goes into a folder of its own inside the installation folder, and the link
# `current` is moved to it (one rename) only once everything is in place, so a failed or
# interrupted install leaves the working program as it was. The user's settings and data
# (XDG config and data of the program) are never touched.
#
# Started by the program's own update (its copy is named Lumora-Setup-<version>.run, or the
# staged Lumora-Update-Setup.run), the installer waits for the program to end and starts it
# again afterwards, also after a failure.
set -u
# The program started at the end gets the caller's own file mode mask back.
caller_umask=$(umask)
umask 022

VERSION='@VERSION@'
PAYLOAD_LINE=@PAYLOAD_LINE@
PAYLOAD_SHA256='@PAYLOAD_SHA256@'

self=$(readlink -f "$0") || self=$0
silent=0
target=
force_user=0

usage() {
  cat <<EOF
Lumora $VERSION – installasjon

Bruk: $(basename "$0") [valg]

  --silent          installer uten spørsmål og uten utskrift (feil skrives likevel)
  --target=MAPPE    installer i MAPPE
  --user            installer bare for denne brukeren, også som root
  --help            vis denne hjelpen

Uten --target installeres Lumora
  for en vanlig bruker i  \${XDG_DATA_HOME:-~/.local/share}/lumora/app
  som root (for alle)     i  /opt/lumora
med en oppføring i programmenyen og ikonet i ikontemaet.

Hver versjon får sin egen mappe i installasjonsmappen, og lenken «current»
flyttes først når alt er på plass. Innstillinger og data (~/.config/lumora,
~/.local/share/no.lumora.app) røres ikke.

Fjern Lumora igjen med  MAPPE/uninstall
EOF
}

for arg in "$@"; do
  case $arg in
    --silent | -S) silent=1 ;;
    --target=*) target=${arg#--target=} ;;
    # The program's fallback start passes both as one argument.
    "--silent --target="*) silent=1; target=${arg#--silent --target=} ;;
    --user) force_user=1 ;;
    -h | --help) usage; exit 0 ;;
    *) printf 'Lumora-installasjon: ukjent valg «%s» (se --help)\n' "$arg" >&2; exit 2 ;;
  esac
done

update_mode=0
case $(basename "$self") in
  Lumora-Setup-*.run | Lumora-Update-Setup.run) update_mode=1 ;;
esac

uid=$(id -u)
data_home=${XDG_DATA_HOME:-${HOME:-}/.local/share}
case $data_home in /*) ;; *) data_home=${HOME:-}/.local/share ;; esac

# ---- messages and the log ---------------------------------------------------------------
log_file=
log() { [ -n "$log_file" ] && printf '%s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$*" >>"$log_file" 2>/dev/null; return 0; }
say() { [ "$silent" = 1 ] || printf '%s\n' "$*"; log "$*"; }

new_dir=
cleanup_new() { [ -n "$new_dir" ] && [ -d "$new_dir" ] && rm -rf "$new_dir"; new_dir=; }

# The user the program runs for: under pkexec the one who asked, else whoever runs this.
run_uid=${PKEXEC_UID:-$uid}

env_file=
# Starts the program for that user, away from this installer's session.
start_program() {
  sp_exe=$1
  [ -x "$sp_exe" ] || return 1
  if [ "$uid" = 0 ] && [ "$run_uid" != 0 ]; then
    # Elevated: as the user, in the user's own environment, saved from the program before it
    # ended (pkexec gives us almost none of it).
    [ -n "$env_file" ] && [ -s "$env_file" ] || { log "fant ikke miljøet til programmet; starter det ikke"; return 1; }
    sp_user=$(id -nu "$run_uid" 2>/dev/null) || return 1
    # xargs puts the variables after the two fixed arguments.
    # (Descriptor 9 holds the installation lock: the program must not keep it.)
    xargs -0 -a "$env_file" sh -c 'u=$0 e=$1; shift; setsid runuser -u "$u" -- env -i "$@" "$e" </dev/null >/dev/null 2>&1 9>&- &' \
      "$sp_user" "$sp_exe" 9>&- || return 1
  elif command -v setsid >/dev/null 2>&1; then
    (umask "$caller_umask"; setsid "$sp_exe" </dev/null >/dev/null 2>&1 9>&- &)
  else
    (umask "$caller_umask"; "$sp_exe" </dev/null >/dev/null 2>&1 9>&- &)
  fi
  log "startet $sp_exe"
  return 0
}

# A failed update must not leave the pupil without the program: start what was there.
restart_old=
fail() {
  printf 'Lumora-installasjon: %s\n' "$*" >&2
  log "FEIL: $*"
  cleanup_new
  if [ "$update_mode" = 1 ]; then
    if [ -n "$restart_old" ]; then
      wait_for_program_end
      start_program "$restart_old" || true
    fi
    rm -f "$self"
  fi
  [ -n "$env_file" ] && rm -f "$env_file"
  exit 1
}
waiting=
wait_for_program_end() {
  wp_n=0
  for wp_pid in $waiting; do
    while [ -d "/proc/$wp_pid" ] && [ "$wp_n" -lt 300 ]; do sleep 0.1; wp_n=$((wp_n + 1)); done
  done
  return 0
}
trap 'fail "installasjonen ble avbrutt"' INT TERM HUP

# ---- where ------------------------------------------------------------------------------
if [ -n "$target" ]; then
  case $target in /*) ;; *) target=$(pwd)/$target ;; esac
  while [ "${#target}" -gt 1 ] && [ "${target%/}" != "$target" ]; do target=${target%/}; done
  [ -L "$target" ] && [ -d "$target" ] && target=$(readlink -f "$target")
elif [ "$uid" = 0 ] && [ "$force_user" = 0 ]; then
  target=/opt/lumora
else
  [ -n "${HOME:-}" ] || { printf 'Lumora-installasjon: HOME er ikke satt; bruk --target=MAPPE\n' >&2; exit 2; }
  target=$data_home/lumora/app
fi

record=$target/.lumora-install
record_value() { sed -n "s/^$1=//p" "$record" 2>/dev/null | head -n 1; }

[ -x "$target/current/lumora" ] && restart_old=$target/current/lumora
[ -z "$restart_old" ] && [ -x "$target/lumora" ] && restart_old=$target/lumora

# A path as a find pattern: its wildcard characters taken literally.
as_pattern() { printf '%s' "$1" | sed 's/[][*?\\]/\\&/g'; }

# Processes of the program's user running `$1` (a resolved executable path).
pids_running() {
  pr_pattern=$(as_pattern "$1")
  find /proc -mindepth 2 -maxdepth 2 -name exe -user "$run_uid" \( -lname "$pr_pattern" -o -lname "$pr_pattern (deleted)" \) \
    2>/dev/null | cut -d/ -f3
}

# The program that started this update is on its way out: note it (and, elevated, its
# environment) before it is gone, to start it again once it has ended.
if [ "$update_mode" = 1 ] && [ -n "$restart_old" ]; then
  old_exe=$(readlink -f "$restart_old")
  waiting=$(pids_running "$old_exe")
  env_file=$(mktemp "${TMPDIR:-/tmp}/lumora-env.XXXXXX") || env_file=
  for p in $waiting; do
    [ -n "$env_file" ] && cat "/proc/$p/environ" >"$env_file" 2>/dev/null && [ -s "$env_file" ] && break
  done
fi

if [ -e "$target" ] || [ -L "$target" ]; then
  if [ -f "$record" ] && [ -d "$target" ] && [ ! -L "$target" ]; then
    :
  elif [ -d "$target" ] && [ ! -L "$target" ] && [ -z "$(ls -A "$target" 2>/dev/null)" ]; then
    :
  else
    fail "mappen $target finnes og er ikke en Lumora-installasjon; velg en annen med --target=MAPPE"
  fi
fi

# An update keeps the menu and icon places of the first install.
if [ -f "$record" ]; then
  scope=$(record_value scope)
  apps_dir=$(record_value applications)
  icons_dir=$(record_value icons)
elif [ "$uid" = 0 ] && [ "$force_user" = 0 ]; then
  scope=system
  apps_dir=/usr/local/share/applications
  icons_dir=/usr/local/share/icons/hicolor
else
  scope=user
  apps_dir=$data_home/applications
  icons_dir=$data_home/icons/hicolor
fi

if [ "$silent" = 0 ] && [ -t 0 ]; then
  printf 'Installere Lumora %s i %s? [J/n] ' "$VERSION" "$target"
  read -r answer || answer=n
  case $answer in '' | [JjYy]*) ;; *) echo "Avbrutt; ingenting er endret."; exit 1 ;; esac
fi

mkdir -p "$target" 2>/dev/null || fail "kan ikke lage $target (som vanlig bruker: bruk --user eller --target=MAPPE; for alle: kjør som root)"
[ -w "$target" ] || fail "kan ikke skrive i $target (for alle brukere: kjør som root)"
log_file=$target/install.log
log "Lumora $VERSION: installerer i $target (${scope})"

# One installer at a time in one folder.
if command -v flock >/dev/null 2>&1; then
  exec 9>"$target/.install-lock"
  flock -w 60 9 || fail "en annen installasjon av Lumora pågår i $target"
fi

# ---- unpack and check the new version ---------------------------------------------------
say "Kontrollerer installasjonsfilen..."
got=$(tail -n +"$PAYLOAD_LINE" "$self" | sha256sum | cut -d' ' -f1)
[ "$got" = "$PAYLOAD_SHA256" ] || fail "installasjonsfilen er skadet eller ufullstendig (last den ned på nytt)"

new_dir=$(mktemp -d "$target/$VERSION.XXXXXX") || fail "kan ikke lage en ny mappe i $target"
: >"$new_dir/.incomplete"
say "Pakker ut Lumora $VERSION..."
tail -n +"$PAYLOAD_LINE" "$self" | gzip -dc | tar -x -C "$new_dir" --no-same-owner ||
  fail "kunne ikke pakke ut Lumora i $new_dir (er disken full?)"
for f in lumora resources/lumora_seed.db resources/lumora_seed.trie uninstall; do
  [ -s "$new_dir/$f" ] || fail "installasjonsfilen mangler $f"
done
missing=$(ldd "$new_dir/lumora" 2>/dev/null | sed -n 's/^[[:space:]]*\([^ ]*\) => not found.*/\1/p')
if [ -n "$missing" ]; then
  packages=$(tr '\n' ' ' <"$new_dir/runtime-packages.txt" 2>/dev/null)
  fail "disse bibliotekene mangler: $(printf '%s' "$missing" | tr '\n' ' '). Installer først: apt-get install $packages"
fi
printf '%s\n' "$VERSION" >"$new_dir/.lumora-version"
chmod 755 "$new_dir"

# The record and the uninstall script stand in the installation folder itself.
{
  printf 'scope=%s\n' "$scope"
  printf 'applications=%s\n' "$apps_dir"
  printf 'icons=%s\n' "$icons_dir"
} >"$record.new" && mv -f "$record.new" "$record" || fail "kan ikke skrive $record"
cp "$new_dir/uninstall" "$target/uninstall.new" && chmod 755 "$target/uninstall.new" &&
  mv -f "$target/uninstall.new" "$target/uninstall" || fail "kan ikke skrive $target/uninstall"
rm -f "$new_dir/.incomplete"

# ---- switch over: one rename of the link -------------------------------------------------
new_name=$(basename "$new_dir")
rm -f "$target/.current.new"
ln -s "$new_name" "$target/.current.new" && mv -T -f "$target/.current.new" "$target/current" ||
  fail "kunne ikke ta i bruk den nye versjonen"
new_dir=
log "current -> $new_name"

# ---- menu entry and icon ----------------------------------------------------------------
exec_arg=$(printf '%s' "$target/current/lumora" | sed 's/[\\"`$]/\\&/g; s/%/%%/g; s/\\/\\\\/g')
for size in 192x192 512x512; do
  if [ -f "$target/current/icons/$size/lumora.png" ]; then
    mkdir -p "$icons_dir/$size/apps" &&
      cp -f "$target/current/icons/$size/lumora.png" "$icons_dir/$size/apps/lumora.png" ||
      say "Advarsel: fikk ikke lagt ikonet i $icons_dir"
  fi
done
# Desktops notice new icons by the theme folder's time.
[ -d "$icons_dir" ] && touch "$icons_dir" 2>/dev/null
if mkdir -p "$apps_dir" && cat >"$apps_dir/lumora.desktop.new" <<EOF
[Desktop Entry]
Type=Application
Version=1.0
Name=Lumora
Comment=Lumora Lese- og Skrivestøtte
Exec="$exec_arg"
Icon=lumora
Terminal=false
Categories=Education;Utility;Accessibility;
EOF
then
  mv -f "$apps_dir/lumora.desktop.new" "$apps_dir/lumora.desktop"
else
  rm -f "$apps_dir/lumora.desktop.new"
  say "Advarsel: fikk ikke lagt Lumora i programmenyen ($apps_dir)"
fi
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$apps_dir" 2>/dev/null
command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$icons_dir/index.theme" ] &&
  gtk-update-icon-cache -q -f "$icons_dir" 2>/dev/null

# ---- the old version ends; folders nobody runs go ----------------------------------------
in_use() { # in_use FOLDER: a process we can see runs a program from it
  [ -n "$(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$(as_pattern "$1")/*" -print -quit 2>/dev/null)" ]
}
[ "$update_mode" = 1 ] && wait_for_program_end
for old_dir in "$target"/*/; do
  old_dir=${old_dir%/}
  old_name=$(basename "$old_dir")
  [ -L "$old_dir" ] || [ "$old_name" = "$new_name" ] && continue
  [ -f "$old_dir/.lumora-version" ] || [ -f "$old_dir/.incomplete" ] || continue
  in_use "$old_dir" && { log "beholder $old_name (i bruk)"; continue; }
  rm -rf "$old_dir" && log "fjernet $old_name"
done

say "Ferdig: Lumora $VERSION er installert i $target."
say "Start Lumora fra programmenyen, eller med $target/current/lumora"
say "Fjern Lumora igjen med $target/uninstall"
log "ferdig"

if [ "$update_mode" = 1 ]; then
  start_program "$target/current/lumora" || true
  rm -f "$self"
fi
[ -n "$env_file" ] && rm -f "$env_file"
exit 0
__LUMORA_PAYLOAD_BELOW__
