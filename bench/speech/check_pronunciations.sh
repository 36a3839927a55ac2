#!/usr/bin/env bash
# Listening aid for the pronunciation list: prints each row with the phonemes espeak-ng's
# Norwegian voice gives the written word and its respelling, and marks rows where the two
# agree (the respelling changes nothing). With --wav KEY it renders both forms of one row to
# WAV files for listening.
#   bench/speech/check_pronunciations.sh [LIST]          all rows
#   bench/speech/check_pronunciations.sh --same [LIST]   only rows that change nothing
#   bench/speech/check_pronunciations.sh --wav KEY [LIST]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mode=all
key=""
if [ "${1:-}" = "--same" ]; then mode=same; shift; fi
if [ "${1:-}" = "--wav" ]; then mode=wav; key="$2"; shift 2; fi
list="${1:-$root/src/tts/pronunciations.tsv}"

phonemes() { printf '%s.\n' "$1" | espeak-ng -v nb -x -q --stdin | tr -d '\n'; }

if [ "$mode" = wav ]; then
  respelling="$(awk -F '\t' -v k="$key" '$1 == k { print $2 }' "$list")"
  [ -n "$respelling" ] || { echo "no row for $key" >&2; exit 1; }
  printf '%s\n' "$key" | espeak-ng -v nb -w "written-$key.wav" --stdin
  printf '%s\n' "$respelling" | espeak-ng -v nb -w "respelled-$key.wav" --stdin
  echo "written-$key.wav: $(phonemes "$key")"
  echo "respelled-$key.wav: $(phonemes "$respelling")"
  exit 0
fi

same=0
rows=0
while IFS=$'\t' read -r word respelling; do
  rows=$((rows + 1))
  a="$(phonemes "$word")"
  b="$(phonemes "$respelling")"
  if [ "$a" = "$b" ]; then
    same=$((same + 1))
    printf 'SAME\t%s\t%s\t%s\n' "$word" "$respelling" "$a"
  elif [ "$mode" = all ]; then
    printf 'ok\t%s\t%s\t%s -> %s\n' "$word" "$respelling" "$a" "$b"
  fi
done < "$list"
echo "rows=$rows unchanged=$same" >&2
