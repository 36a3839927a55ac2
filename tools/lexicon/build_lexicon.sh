#!/usr/bin/env bash
# Makes resources/lumora_seed.db: installs the Debian data packages when they are missing,
# dumps the generators to text, decompresses the dictionaries and runs the builder.
# Usage: build_lexicon.sh BUILDER WORK_DIR OUTPUT_DB
set -euo pipefail
builder="$1"
work="$2"
out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

mapfile -t wanted < <(sed 's/#.*//' "$root/scripts/deps/lexicon.apt" | awk 'NF')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installerer dataene til leksikonet: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=900 "${missing[@]}"
fi

ap=/usr/share/apertium/apertium-nno-nob
mkdir -p "$work"
# The Bokmål generator is the one of the Nynorsk-to-Bokmål direction, and the other way round.
lt-print "$ap/nno-nob.autogen.bin" > "$work/gen-nob.att" &
lt-print "$ap/nob-nno.autogen.bin" > "$work/gen-nno.att" &
gzip -dc /usr/share/dictd/freedict-eng-nor.dict.dz > "$work/eng-nor.dict"
gzip -dc /usr/share/dictd/freedict-nno-nob.dict.dz > "$work/nno-nob.dict"
wait

"$builder" \
  --gen-nob "$work/gen-nob.att" --gen-nno "$work/gen-nno.att" \
  --words-nob /usr/share/dict/bokmaal --words-nno /usr/share/dict/nynorsk \
  --thes-nob /usr/share/mythes/th_nb_NO_v2.dat --thes-nno /usr/share/mythes/th_nn_NO_v2.dat \
  --eng-nor-dict "$work/eng-nor.dict" --eng-nor-index /usr/share/dictd/freedict-eng-nor.index \
  --nno-nob-dict "$work/nno-nob.dict" --nno-nob-index /usr/share/dictd/freedict-nno-nob.index \
  --freq "$here/data/no_50k.txt" --content "$here/content" --out "$work/lumora_seed.db"
# The dictionary-made translations of the other foreign languages, then the finished file.
python3 "$here/bilingual/build_bilingual.py" --db "$work/lumora_seed.db" --content "$here/content" \
  --dictd /usr/share/dictd --report "$work/bilingual-report.tsv"
mv "$work/lumora_seed.db" "$out"
