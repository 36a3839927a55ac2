#!/usr/bin/env bash
# Writes the self-contained installer lumora-setup-<version>.run: the POSIX sh installer of
# scripts/installer/header.sh followed by a gzip -1 tar archive of the program, the page, the
# build's lexicon and spelling trie, the icon, the licences and the sources.
#
#   make-installer.sh [--build DIR] [--version V] [--from INSTALLER] [--out FILE]
#
#   --build DIR        the build tree with the program (default: build/)
#   --version V        the version the installer installs as (default: the VERSION file)
#   --from INSTALLER   take the payload of an existing installer as it is (a new version of the
#                      same files, without packing them again)
#   --out FILE         where to write it (default: DIR/lumora-setup-<version>.run)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
version=""
from=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --version) version="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "make-installer.sh: ukjent valg $1" >&2; exit 2 ;;
  esac
done
[ -n "$version" ] || version="$(tr -d ' \t\r\n' <"$root/VERSION")"
# The version becomes part of folder and file names.
if ! [[ "$version" =~ ^[0-9]+(\.[0-9]+){0,3}$ ]]; then
  echo "make-installer.sh: versjonen må være tall med punktum, ikke «$version»" >&2
  exit 2
fi
[ -n "$out" ] || out="$build/lumora-setup-$version.run"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
payload="$work/payload.tar.gz"

if [ -n "$from" ]; then
  line="$(head -c 65536 "$from" | sed -n 's/^PAYLOAD_LINE=\([0-9]*\)$/\1/p' | head -1)"
  [ -n "$line" ] || { echo "make-installer.sh: $from er ikke en Lumora-installasjonsfil" >&2; exit 1; }
  tail -n +"$line" "$from" >"$payload"
else
  exe="$build/lumora"
  db="$root/resources/lumora_seed.db"
  trie="$root/resources/lumora_seed.trie"
  for f in "$exe" "$db" "$trie"; do
    [ -s "$f" ] || { echo "make-installer.sh: $f mangler (bygg først med cmake --build build)" >&2; exit 1; }
  done
  stage="$work/stage"
  mkdir -p "$stage/icons/192x192" "$stage/icons/512x512" "$stage/licences" "$stage/source"
  # The debugging symbols stay in the build; the installed program does not need them.
  if command -v strip >/dev/null; then strip --strip-debug -o "$stage/lumora" "$exe"; else cp "$exe" "$stage/lumora"; fi
  cp "$root/web/public/icon-512.png" "$stage/lumora.png"
  cp "$root/web/public/icon-192.png" "$stage/icons/192x192/lumora.png"
  cp "$root/web/public/icon-512.png" "$stage/icons/512x512/lumora.png"
  # The page is inside the program; its files also serve as the installable web app.
  if [ -s "$root/web/dist/index.html" ]; then cp -r "$root/web/dist" "$stage/web"; fi
  install -m 755 "$root/scripts/installer/uninstall.sh" "$stage/uninstall"

  cp "$root/resources/lexicon/SOURCES.md" "$stage/licences/SOURCES.md"
  for l in GPL-2 GPL-3 GFDL-1.2; do
    if [ -f "/usr/share/common-licenses/$l" ]; then cp "/usr/share/common-licenses/$l" "$stage/licences/$l"; fi
  done
  cat >"$stage/licences/README.txt" <<'EOF'
Lumora: lisenser og kilder

Ordboka (resources/lumora_seed.db og resources/lumora_seed.trie) er laget av åpne data.
SOURCES.md nevner hver kilde, hvilken lisens den har og hva som er hentet fra den.
Tekstene til GNU-lisensene ligger her (GPL-2, GPL-3, GFDL-1.2). Creative Commons-lisensene
står på nettet:
  CC BY-SA 3.0  https://creativecommons.org/licenses/by-sa/3.0/legalcode
  CC BY-SA 4.0  https://creativecommons.org/licenses/by-sa/4.0/legalcode
  CC BY 4.0     https://creativecommons.org/licenses/by/4.0/legalcode
Kildekoden til Lumora, med verktøyet som bygger ordboka, ligger i ../source/.
EOF
  # The sources of what was built: every file git knows, as it stands in the work tree.
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z | tar --null -T - --owner=0 --group=0 -czf "$stage/source/lumora-source.tar.gz")
  else
    echo "make-installer.sh: ikke en git-mappe; kildekoden kommer ikke med" >&2
  fi
  # The Debian packages of the libraries the program names itself (their own needs follow
  # from them), for the installer's message when one is missing; espeak-ng is the built-in
  # voice. One dpkg call: each one reads the whole package database.
  if command -v dpkg >/dev/null && command -v readelf >/dev/null; then
    readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u >"$work/needed"
    ldd "$exe" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r name path; do
      if grep -qxF "$name" "$work/needed"; then echo "$path"; readlink -f "$path"; fi
    done | sort -u >"$work/libs"
    { xargs -r dpkg -S <"$work/libs" 2>/dev/null | sed 's/:.*//; s/, /\n/g' || true; echo espeak-ng; } | sort -u >"$stage/runtime-packages.txt"
  fi

  tar -c --owner=0 --group=0 --numeric-owner --mode='u+rwX,go+rX,go-w' --sort=name \
    -C "$stage" . -C "$root" resources/lumora_seed.db resources/lumora_seed.trie \
    $( [ -d "$root/resources/piper" ] && echo resources/piper ) | gzip -1 >"$payload"
fi

header="$root/scripts/installer/header.sh"
lines="$(wc -l <"$header")"
sha="$(sha256sum "$payload" | cut -d' ' -f1)"
mkdir -p "$(dirname "$out")"
{
  sed -e "s/@VERSION@/$version/g" -e "s/@PAYLOAD_LINE@/$((lines + 1))/" -e "s/@PAYLOAD_SHA256@/$sha/" "$header"
  cat "$payload"
} >"$out.part"
chmod 755 "$out.part"
mv -f "$out.part" "$out"
echo "Laget $out ($(du -m "$out" | cut -f1) MB)"
