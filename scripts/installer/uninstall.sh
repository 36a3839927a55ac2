#!/bin/sh
# Removes Lumora as its installer put it here: the installation folder this script stands in,
# the applications-menu entry and the icon. The program's own desktop link and autostart entry
# go too when they start this installation. Settings and the user's data stay.
#   uninstall [--silent]
set -u

silent=0
for arg in "$@"; do
  case $arg in
    --silent | -S) silent=1 ;;
    -h | --help) echo "Bruk: $0 [--silent]   fjerner Lumora fra denne maskinen (innstillinger og data blir liggende)"; exit 0 ;;
    *) printf 'Lumora: ukjent valg «%s»\n' "$arg" >&2; exit 2 ;;
  esac
done
say() { [ "$silent" = 1 ] || printf '%s\n' "$*"; }

here=$(dirname "$(readlink -f "$0")")
record=$here/.lumora-install
# Only ever a folder the installer made.
if [ ! -f "$record" ] || [ ! -L "$here/current" ]; then
  printf 'Lumora: %s ser ikke ut som en Lumora-installasjon; ingenting er fjernet.\n' "$here" >&2
  exit 1
fi
value() { sed -n "s/^$1=//p" "$record" | head -n 1; }
apps_dir=$(value applications)
icons_dir=$(value icons)

if [ "$silent" = 0 ] && [ -t 0 ]; then
  printf 'Fjerne Lumora fra %s? [J/n] ' "$here"
  read -r answer || answer=n
  case $answer in '' | [JjYy]*) ;; *) echo "Avbrutt; ingenting er fjernet."; exit 1 ;; esac
fi

# An entry counts as ours when it starts this installation.
starts_here() { [ -f "$1" ] && grep -qF "$here/" "$1"; }

[ -n "$apps_dir" ] && starts_here "$apps_dir/lumora.desktop" && rm -f "$apps_dir/lumora.desktop"
if [ -n "$icons_dir" ]; then
  for size in 192x192 512x512; do
    icon=$icons_dir/$size/apps/lumora.png
    [ -f "$icon" ] && cmp -s "$icon" "$here/current/icons/$size/lumora.png" && rm -f "$icon"
    rmdir "$icons_dir/$size/apps" "$icons_dir/$size" 2>/dev/null
  done
fi
# What the program itself made for this user: its desktop link and its autostart entry.
desktop=${XDG_DESKTOP_DIR:-}
[ -z "$desktop" ] && command -v xdg-user-dir >/dev/null 2>&1 && desktop=$(xdg-user-dir DESKTOP 2>/dev/null)
[ -n "$desktop" ] && starts_here "$desktop/Lumora.desktop" && rm -f "$desktop/Lumora.desktop"
config_home=${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}
starts_here "$config_home/autostart/no.lumora.app.desktop" && rm -f "$config_home/autostart/no.lumora.app.desktop"
data_home=${XDG_DATA_HOME:-${HOME:-/nonexistent}/.local/share}
[ "$apps_dir" != "$data_home/applications" ] && starts_here "$data_home/applications/lumora.desktop" &&
  rm -f "$data_home/applications/lumora.desktop"

for d in /proc/[0-9]*; do
  case $(readlink "$d/exe" 2>/dev/null) in
    "$here"/*) say "Merk: Lumora kjører fortsatt; avslutt programmet (Avslutt Lumora i systemstatusfeltet)."; break ;;
  esac
done

rm -rf "$here" || { printf 'Lumora: kunne ikke fjerne %s\n' "$here" >&2; exit 1; }
# The per-user folder lumora/ (of lumora/app) goes too when nothing else is left in it.
parent=$(dirname "$here")
[ "$(basename "$parent")" = lumora ] && rmdir "$parent" 2>/dev/null
say "Lumora er fjernet fra $here."
say "Innstillinger og egne ord ligger igjen i ${XDG_CONFIG_HOME:-~/.config}/lumora og ${XDG_DATA_HOME:-~/.local/share}/no.lumora.app; slett dem selv om de ikke trengs."
exit 0
