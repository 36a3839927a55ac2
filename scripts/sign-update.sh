#!/usr/bin/env bash
# Signs an installer for the update feed, with the publisher's Ed25519 key (openssl).
#
#   sign-update.sh INSTALLER VERSION FEED_URL KEY.pem [SIGNATURE_FILE]
#       writes the signature (base64) to SIGNATURE_FILE, by default INSTALLER.sig, which the
#       feed serves beside the installer (the installer's address with ".sig" added)
#   sign-update.sh --public-key KEY.pem
#       prints the public key as 64 hex digits, for -DLUMORA_UPDATE_PUBLIC_KEY=...
#
# What is signed names the version and the feed address exactly as the program sees them
# (the manifest's "version" text, and the feed address of its settings) and the installer's
# SHA-256, so a signed installer counts only as that version, from that feed.
set -euo pipefail

if [ "${1:-}" = "--public-key" ] && [ $# -eq 2 ]; then
  openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n'
  echo
  exit 0
fi
if [ $# -lt 4 ] || [ $# -gt 5 ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
installer="$1" version="$2" feed="$3" key="$4" sig="${5:-$1.sig}"
for v in "$version" "$feed"; do
  case "$v" in *$'\n'* | *$'\r'* | '') echo "sign-update.sh: versjon og adresse må være én linje" >&2; exit 2 ;; esac
done
[ -f "$installer" ] || { echo "sign-update.sh: fant ikke $installer" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
hash="$(sha256sum "$installer" | cut -d' ' -f1)"
printf 'lumora-update-v1\nversion=%s\nfeed=%s\nsha256=%s\n' "$version" "$feed" "$hash" >"$work/statement"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$work/statement" -out "$work/raw"
base64 -w0 "$work/raw" >"$sig.part"
echo >>"$sig.part"
mv -f "$sig.part" "$sig"
echo "Signerte $installer som versjon $version for $feed: $sig"
