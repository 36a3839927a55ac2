#!/usr/bin/env bash
# Makes resources/lumora_seed.db: checks that the Debian data packages are there, dumps the
# generators to text, decompresses the dictionaries and runs the builder.
# Usage: build_lexicon.sh BUILDER WORK_DIR OUTPUT_DB
set -euo pipefail
builder="$1"
work="$2"
out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

# The data packages come from scripts/install-deps.sh (scripts/deps/lexicon.apt); this
# script installs nothing.
mapfile -t wanted < <(sed 's/#.*//' "$root/scripts/deps/lexicon.apt" | awk 'NF')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Leksikonet kan ikke bygges: datapakkene ${missing[*]} mangler (kjør scripts/install-deps.sh)" >&2
  exit 1
fi

ap=/usr/share/apertium/apertium-nno-nob
mkdir -p "$work"
# The Bokmål generator is the one of the Nynorsk-to-Bokmål direction, and the other way round.
# The two dumps run in the background; each is waited for with its own status, so a failed
# one fails the build instead of leaving a half-written file for the builder.
lt-print "$ap/nno-nob.autogen.bin" > "$work/gen-nob.att" &
dump_nob=$!
lt-print "$ap/nob-nno.autogen.bin" > "$work/gen-nno.att" &
dump_nno=$!
gzip -dc /usr/share/dictd/freedict-eng-nor.dict.dz > "$work/eng-nor.dict"
gzip -dc /usr/share/dictd/freedict-nno-nob.dict.dz > "$work/nno-nob.dict"
# The analysers read every spelling of the word lists and the frequency list, one a line,
# with compound analysis (-e), so that a word the dictionaries lack is read as its two parts;
# a failed run fails the build like a failed dump.
analyse() {
  { iconv -f latin1 -t utf8 "$2"; cut -d' ' -f1 "$here/data/no_50k.txt"; } | awk '!seen[$0]++' |
    lt-proc -e "$ap/$1.automorf.bin" > "$3"
}
analyse nob-nno /usr/share/dict/bokmaal "$work/analyses-nob.txt" &
analyse_nob=$!
analyse nno-nob /usr/share/dict/nynorsk "$work/analyses-nno.txt" &
analyse_nno=$!
failed=0
wait "$dump_nob" || { echo "lt-print feilet for nno-nob.autogen.bin" >&2; failed=1; }
wait "$dump_nno" || { echo "lt-print feilet for nob-nno.autogen.bin" >&2; failed=1; }
wait "$analyse_nob" || { echo "lt-proc feilet for nob-nno.automorf.bin" >&2; failed=1; }
wait "$analyse_nno" || { echo "lt-proc feilet for nno-nob.automorf.bin" >&2; failed=1; }
[ "$failed" -eq 0 ] || exit 1

"$builder" \
  --gen-nob "$work/gen-nob.att" --gen-nno "$work/gen-nno.att" \
  --words-nob /usr/share/dict/bokmaal --words-nno /usr/share/dict/nynorsk \
  --thes-nob /usr/share/mythes/th_nb_NO_v2.dat --thes-nno /usr/share/mythes/th_nn_NO_v2.dat \
  --eng-nor-dict "$work/eng-nor.dict" --eng-nor-index /usr/share/dictd/freedict-eng-nor.index \
  --nno-nob-dict "$work/nno-nob.dict" --nno-nob-index /usr/share/dictd/freedict-nno-nob.index \
  --analyses-nob "$work/analyses-nob.txt" --analyses-nno "$work/analyses-nno.txt" \
  --freq "$here/data/no_50k.txt" --content "$here/content" --out "$work/lumora_seed.db"
# The dictionary-made translations of the other foreign languages, then the finished files
# (the spelling trie lies beside the lexicon it was made from).
python3 "$here/bilingual/build_bilingual.py" --db "$work/lumora_seed.db" --content "$here/content" \
  --dictd /usr/share/dictd --report "$work/bilingual-report.tsv"
mv "$work/lumora_seed.trie" "${out%.db}.trie"
mv "$work/lumora_seed.db" "$out"
