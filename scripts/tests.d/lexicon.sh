#!/usr/bin/env bash
# Checks the built lexicon resources/lumora_seed.db against the rules every query relies on:
# storage classes, non-empty words and keys, the tag and gender sets, valid JSON columns,
# one article per headword, the scale, and the words the program's own texts name.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
db="${LUMORA_SEED_DB:-$root/resources/lumora_seed.db}"
if [ ! -s "$db" ]; then
  echo "Leksikonet mangler: $db (bygg med cmake --build build)" >&2
  exit 1
fi
failures=0
# The written content's own checks (format, classes, genders, note form, tables).
for v in written/validate.py written/late_validate.py bilingual/validate.py; do
  if ! python3 "$root/tools/lexicon/content/$v" >/dev/null; then
    echo "FEIL: innholdskontrollen $v" >&2
    failures=$((failures + 1))
  fi
done
# check NAME SQL: the query must return 0.
check() {
  local got
  got="$(sqlite3 -readonly "$db" "$2" 2>&1)"
  if [ "$got" != "0" ]; then
    echo "FEIL: $1 ($got)" >&2
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

check "lemmata: tekst og heltall der lesingen krever det" "SELECT count(*) FROM lemmata WHERE typeof(id) != 'integer' OR typeof(word) != 'text' OR typeof(norm_word) != 'text' OR typeof(phonetic_key) != 'text' OR typeof(language) != 'text' OR typeof(word_class) != 'text' OR typeof(frequency_rank) != 'integer' OR (gender IS NOT NULL AND typeof(gender) != 'text')"
check "lemmata: ingen tomme ord, normalformer, nøkler eller ordklasser" "SELECT count(*) FROM lemmata WHERE word = '' OR norm_word = '' OR phonetic_key = '' OR word_class = ''"
check "lemmata: språk nob eller nno" "SELECT count(*) FROM lemmata WHERE language NOT IN ('nob', 'nno')"
check "lemmata: kjønn m, f, n eller NULL, bare på substantiv" "SELECT count(*) FROM lemmata WHERE gender IS NOT NULL AND (gender NOT IN ('m', 'f', 'n') OR word_class != 'substantiv')"
check "lemmata: rang minst 1" "SELECT count(*) FROM lemmata WHERE frequency_rank < 1"
check "lemmata: norm_word er med små bokstaver og har æ/ø/å foldet" "SELECT count(*) FROM lemmata WHERE norm_word GLOB '*[A-Z]*' OR instr(norm_word, 'æ') > 0 OR instr(norm_word, 'ø') > 0 OR instr(norm_word, 'å') > 0 OR (word NOT GLOB '*[^a-z]*' AND norm_word != word)"
check "definitions: nøyaktig én artikkel per oppslagsord" "SELECT (SELECT count(*) FROM lemmata l WHERE NOT EXISTS (SELECT 1 FROM definitions d WHERE d.lemma_id = l.id)) + (SELECT count(*) FROM (SELECT lemma_id FROM definitions GROUP BY lemma_id HAVING count(*) > 1)) + (SELECT count(*) FROM definitions d WHERE NOT EXISTS (SELECT 1 FROM lemmata l WHERE l.id = d.lemma_id))"
check "definitions: tekst, og ingen tomme definisjoner" "SELECT count(*) FROM definitions WHERE typeof(lemma_id) != 'integer' OR typeof(definition) != 'text' OR definition = '' OR typeof(examples) != 'text' OR typeof(synonyms) != 'text' OR (dyslexia_note IS NOT NULL AND typeof(dyslexia_note) != 'text')"
check "definitions: examples og synonyms er JSON-lister av tekster" "SELECT count(*) FROM definitions WHERE NOT json_valid(examples) OR json_type(examples) != 'array' OR NOT json_valid(synonyms) OR json_type(synonyms) != 'array' OR EXISTS (SELECT 1 FROM json_each(definitions.examples) WHERE type != 'text') OR EXISTS (SELECT 1 FROM json_each(definitions.synonyms) WHERE type != 'text')"
check "definitions: flere betydninger er nummerert" "SELECT count(*) FROM definitions WHERE instr(definition, char(10)) > 0 AND substr(definition, 1, 3) != '1. '"
check "inflections: tekst, kjente tagger og normalform" "SELECT count(*) FROM inflections WHERE typeof(id) != 'integer' OR typeof(lemma_id) != 'integer' OR typeof(form) != 'text' OR typeof(tag) != 'text' OR typeof(norm_form) != 'text' OR form = '' OR norm_form = '' OR tag NOT IN ('ent_ubest', 'ent_best', 'fl_ubest', 'fl_best', 'gen', 'pos_m_f', 'pos_n', 'pos_fl', 'komp', 'sup', 'inf', 'pres', 'pret', 'perf', 'imp', 'subj', 'obj', 'grunnform')"
check "inflections: hører til et oppslagsord" "SELECT count(*) FROM inflections i WHERE NOT EXISTS (SELECT 1 FROM lemmata l WHERE l.id = i.lemma_id)"
check "bilingual_entries: tekstkolonner" "SELECT count(*) FROM bilingual_entries WHERE typeof(id) != 'integer' OR typeof(source_word) != 'text' OR typeof(source_lang) != 'text' OR typeof(target_lang) != 'text' OR typeof(translation) != 'text' OR source_word = '' OR translation = ''"
check "bilingual_entries: bøyningstabeller er gyldige JSON-lister med label og form" "SELECT count(*) FROM bilingual_entries WHERE conjugations IS NOT NULL AND (NOT json_valid(conjugations) OR json_type(conjugations) != 'array' OR EXISTS (SELECT 1 FROM json_each(bilingual_entries.conjugations) j WHERE j.type != 'object' OR json_type(j.value, '$.label') != 'text' OR json_type(j.value, '$.form') != 'text' OR json_type(j.value, '$.transliteration') NOT IN ('text', 'null')))"
# Only the first 600 rows have their tables searched, so the most frequent verbs must be among them.
check "bilingual_entries: bøyningstabellene til de vanligste verbene har id til og med 600" "SELECT 18 - count(DISTINCT source_word || target_lang) FROM bilingual_entries WHERE conjugations IS NOT NULL AND id <= 600 AND source_lang = 'no' AND target_lang IN ('de', 'es', 'fr') AND source_word IN ('være', 'ha', 'gjøre', 'gå', 'komme', 'si')"
check "omfang: minst 90 000 bokmålsord og 70 000 nynorskord" "SELECT (SELECT count(*) < 90000 FROM lemmata WHERE language = 'nob' AND word_class != 'oppslagsord') + (SELECT count(*) < 70000 FROM lemmata WHERE language = 'nno' AND word_class != 'oppslagsord')"
# Words that the program's own examples and rules name.
for w in kjole skole gjøre nysgjerrig tannbørste tann børste løpe springe hus jente bil kaste stor god hjul jul kjære skjære ikke mye noen være spørre lykke ulykke interessant fattig rik arbeid plass; do
  check "bokmålsordet «$w» finnes med artikkel" "SELECT count(*) = 0 FROM lemmata l JOIN definitions d ON d.lemma_id = l.id WHERE l.word = '$w' AND l.language = 'nob' AND l.word_class != 'oppslagsord'"
done
for w in springe springa gjere vere ikkje hus; do
  check "nynorskordet «$w» finnes" "SELECT count(*) = 0 FROM lemmata WHERE word = '$w' AND language = 'nno'"
done
check "«huset» fører til «hus» gjennom bøyningene" "SELECT count(*) = 0 FROM inflections i JOIN lemmata l ON l.id = i.lemma_id WHERE i.norm_form = 'huset' AND l.word = 'hus' AND l.language = 'nob'"
check "sammensetningsdelene «tann» og «børste» er substantiv med rang til og med 25000" "SELECT count(DISTINCT word) != 2 FROM lemmata WHERE word IN ('tann', 'børste') AND language = 'nob' AND word_class = 'substantiv' AND frequency_rank <= 25000"

# Finding the word the pupil meant. The pick below is the dictionary lookup's own choice of
# headword for a lower-case spelling t.form (with no language given); "+t.form" lets SQLite use
# the index on lower(word).
pick="(SELECT id FROM (SELECT id, language, CASE WHEN word_class = 'oppslagsord' THEN 4 WHEN word != t.form AND word_class IN ('egennavn', 'forkortelse') THEN 2 ELSE 1 END AS prio, frequency_rank FROM lemmata WHERE lower(word) = +t.form UNION ALL SELECT l.id, l.language, CASE WHEN i.tag IN ('imp', 'gen') AND EXISTS (SELECT 1 FROM lemmata o WHERE lower(o.word) = +t.form AND o.language = l.language AND o.word_class != 'oppslagsord' AND o.frequency_rank <= 5000) THEN 3 ELSE 1 END AS prio, l.frequency_rank FROM inflections i JOIN lemmata l ON l.id = i.lemma_id WHERE i.norm_form = t.form UNION ALL SELECT id, language, CASE WHEN word_class = 'oppslagsord' THEN 5 ELSE 2 END AS prio, frequency_rank FROM lemmata WHERE norm_word = t.form) ORDER BY prio, CASE WHEN language = 'nob' THEN 0 ELSE 1 END, frequency_rank LIMIT 1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
freq="$root/tools/lexicon/data/no_50k.txt"
head -n 5000 "$freq" | cut -d' ' -f1 > "$work/top5000"
head -n 10000 "$freq" | cut -d' ' -f1 > "$work/top10000"
{ iconv -f latin1 -t utf8 /usr/share/dict/bokmaal; iconv -f latin1 -t utf8 /usr/share/dict/nynorsk; } | sort -u > "$work/listed"
# check_with NAME SQL: like check, with the frequent forms and the word lists as temporary tables.
check_with() {
  local got
  got="$(printf '%s\n' "CREATE TEMP TABLE top5000(form TEXT PRIMARY KEY);" "CREATE TEMP TABLE top10000(form TEXT PRIMARY KEY);" \
    "CREATE TEMP TABLE listed(w TEXT PRIMARY KEY);" ".import $work/top5000 top5000" ".import $work/top10000 top10000" \
    ".import $work/listed listed" "$2;" | sqlite3 -readonly "$db" 2>&1)"
  if [ "$got" != "0" ]; then
    echo "FEIL: $1 ($got)" >&2
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}
# A form of an ordinary word: spelt so, or folding to one of the 5,000 most used words ("roy"
# is the name Roy, not the rare «røy» it folds to).
common_form="(EXISTS (SELECT 1 FROM lemmata o WHERE (o.word = t.form OR (o.norm_word = t.form AND o.frequency_rank <= 5000)) AND o.language = 'nob' AND o.word_class NOT IN ('egennavn', 'forkortelse', 'oppslagsord')) OR EXISTS (SELECT 1 FROM inflections i JOIN lemmata o ON o.id = i.lemma_id WHERE i.norm_form = t.form AND i.tag NOT IN ('imp', 'gen') AND o.language = 'nob' AND o.word_class NOT IN ('egennavn', 'forkortelse') AND (i.form = t.form OR i.form LIKE '% ' || t.form OR o.frequency_rank <= 5000)))"
check_with "egennavn: ingen av de 5000 vanligste formene som er en form av et vanlig ord, slår opp et egennavn" "SELECT CASE WHEN count(*) = 0 THEN '0' ELSE count(*) || ': ' || group_concat(t.form, ' ') END FROM top5000 t JOIN lemmata l ON l.id = $pick WHERE l.word_class IN ('egennavn', 'forkortelse') AND $common_form"
check "egennavn: «huset», «dagen», «meg», «deg», «er», «har», «vet», «livet», «regjeringen» og «universitetet» slår opp vanlige ord" "SELECT count(*) FROM (SELECT 'huset' AS form UNION ALL SELECT 'dagen' UNION ALL SELECT 'meg' UNION ALL SELECT 'deg' UNION ALL SELECT 'er' UNION ALL SELECT 'har' UNION ALL SELECT 'vet' UNION ALL SELECT 'livet' UNION ALL SELECT 'regjeringen' UNION ALL SELECT 'universitetet') t LEFT JOIN lemmata l ON l.id = $pick WHERE l.id IS NULL OR l.word_class IN ('egennavn', 'forkortelse')"
check "egennavn: store bokstaver bare for ekte forkortelser («MEG», «SANT», «XFU» er borte, «NRK» og «FN» står)" "SELECT (SELECT count(*) FROM lemmata WHERE word IN ('MEG', 'DEG', 'VEM', 'SANT', 'KAN', 'HAR', 'VET', 'XFU')) + (SELECT count(DISTINCT word) != 2 FROM lemmata WHERE word IN ('NRK', 'FN') AND language = 'nob')"
# "0" when at least 99.5 % of the listed words among the 10,000 most frequent forms resolve; the
# misses are named otherwise.
check_with "former: minst 99,5 % av de 10 000 vanligste formene som er norske ord, finner et oppslagsord" "SELECT CASE WHEN 1000 * sum($pick IS NULL) <= 5 * count(*) THEN '0' ELSE sum($pick IS NULL) || ' av ' || count(*) || ': ' || group_concat(CASE WHEN $pick IS NULL THEN t.form END, ' ') END FROM top10000 t WHERE t.form IN (SELECT w FROM listed)"
check "former: andre stavemåter i bøyningen («problemer», «minutter», «pleide», «lovte», «gutta»)" "SELECT 5 - count(DISTINCT i.norm_form) FROM inflections i JOIN lemmata l ON l.id = i.lemma_id WHERE l.language = 'nob' AND ((i.norm_form = 'problemer' AND l.word = 'problem') OR (i.norm_form = 'minutter' AND l.word = 'minutt') OR (i.norm_form = 'pleide' AND l.word = 'pleie') OR (i.norm_form = 'lovte' AND l.word = 'love') OR (i.norm_form = 'gutta' AND l.word = 'gutt'))"
check "definisjoner: ingen sier bare ordklassen" "SELECT count(*) FROM lemmata l JOIN definitions d ON d.lemma_id = l.id WHERE d.definition IN ('1. ' || l.word_class || '.', '1. ' || l.word_class || ', hankjønn.', '1. ' || l.word_class || ', hunkjønn.', '1. ' || l.word_class || ', intetkjønn.', '1. ' || l.word_class || ' (stedsnavn).', '1. ' || l.word_class || ' (fornavn).', '1. ' || l.word_class || ' (etternavn).', '1. ' || l.word_class || ' (organisasjon).')"
check "definisjoner: et sammensatt ord nevner delene sine («husvegg»)" "SELECT count(*) = 0 FROM lemmata l JOIN definitions d ON d.lemma_id = l.id WHERE l.word = 'husvegg' AND l.language = 'nob' AND d.definition LIKE '%«hus» og «vegg»%'"
check "synonymer: samlede artikler har bare synonymer av sin egen ordklasse («kjære» som verb har ingen substantiver)" "SELECT count(*) FROM lemmata l JOIN definitions d ON d.lemma_id = l.id JOIN json_each(d.synonyms) s WHERE l.word_class IN ('substantiv', 'verb', 'adjektiv', 'adverb') AND substr(d.definition, 1, 3 + length(l.word_class)) = '1. ' || l.word_class AND instr(s.value, ' ') = 0 AND EXISTS (SELECT 1 FROM lemmata o WHERE o.word = s.value AND o.language = l.language AND o.word_class IN ('substantiv', 'verb', 'adjektiv', 'adverb')) AND NOT EXISTS (SELECT 1 FROM lemmata o WHERE o.word = s.value AND o.language = l.language AND o.word_class = l.word_class)"
# The word a pupil means: the gold lists looked up with the program's own lookup (with no
# language and with the list's own), and no junk among the first five predictions.
# The Nynorsk share counts once the written Nynorsk articles are in the content: without them
# most Nynorsk headwords have only composed definitions.
gold="${LUMORA_GOLD:-$root/build/lumora-lexicon-gold}"
min_nno=97
if ! compgen -G "$root/tools/lexicon/content/written/nn/*.tsv" >/dev/null; then
  echo "merk: ingen skrevne nynorskartikler ennå (tools/lexicon/content/written/nn/); nynorskandelen vises, men kreves ikke"
  min_nno=0
fi
if [ -x "$gold" ]; then
  if "$gold" --db "$db" --gold-nob "$root/tools/lexicon/content/gold/nob.tsv" \
      --gold-nno "$root/tools/lexicon/content/gold/nno.tsv" --min-nno "$min_nno" \
      --words-nob /usr/share/dict/bokmaal --words-nno /usr/share/dict/nynorsk; then
    :
  else
    echo "FEIL: gullistene (se linjene over)" >&2
    failures=$((failures + 1))
  fi
else
  echo "FEIL: $gold mangler (bygg med ./scripts/build.sh)" >&2
  failures=$((failures + 1))
fi
if [ -s "${db%.db}.trie" ]; then echo "ok: stavetreet ligger ved siden av leksikonet"; else echo "FEIL: stavetreet ${db%.db}.trie mangler" >&2; failures=$((failures + 1)); fi
# Translations: every foreign language of the page holds at least FLOOR_TOP of the 2,000 most
# frequent Bokmål headwords (by the lexicon's ranks; names, "oppslagsord" and the function
# words without one equivalent that coverage.py lists aside) and FLOOR_DISTINCT headwords in
# all. The floors are parameters: LUMORA_BILINGUAL_FLOOR_TOP, LUMORA_BILINGUAL_FLOOR_DISTINCT.
langs="en de es fr ar uk ru th tr pl so fa vi ku ti lt it pt"
floor_top="${LUMORA_BILINGUAL_FLOOR_TOP:-1800}"
floor_distinct="${LUMORA_BILINGUAL_FLOOR_DISTINCT:-1500}"
if python3 "$root/tools/lexicon/bilingual/coverage.py" --db "$db" --floor-top "$floor_top" --floor-distinct "$floor_distinct"; then
  echo "ok: oversettelser: hvert språk har minst $floor_top av de 2000 vanligste (eller det språket har nådd, se REACHED i coverage.py) og $floor_distinct oppslagsord i alt"
else
  echo "FEIL: oversettelser: ett eller flere språk under gulvet (se over)" >&2
  failures=$((failures + 1))
fi
headword_sql="EXISTS (SELECT 1 FROM lemmata l WHERE l.word = b.source_word) OR (b.source_word LIKE '% seg' AND EXISTS (SELECT 1 FROM lemmata l WHERE l.word_class = 'verb' AND l.word || ' seg' = b.source_word))"
check "bilingual_entries: ingen tom eller utrimmet oversettelse" "SELECT count(*) FROM bilingual_entries WHERE trim(translation) = '' OR trim(translation) != translation OR trim(source_word) != source_word"
check "bilingual_entries: den norske siden er et oppslagsord" "SELECT count(*) FROM bilingual_entries b WHERE b.source_lang = 'no' AND NOT ($headword_sql)"
check "bilingual_entries: ingen dubletter" "SELECT count(*) FROM (SELECT 1 FROM bilingual_entries GROUP BY source_word, source_lang, target_lang, translation HAVING count(*) > 1)"
check "bilingual_entries: alle språk er sidens språk" "SELECT count(*) FROM bilingual_entries WHERE source_lang = 'no' AND target_lang NOT IN ('en', 'de', 'es', 'fr', 'ar', 'uk', 'ru', 'th', 'tr', 'pl', 'so', 'fa', 'vi', 'ku', 'ti', 'lt', 'it', 'pt')"
check "bilingual_entries: hver rad har en kilde i byggets bokføring" "SELECT count(*) FROM bilingual_entries b WHERE NOT EXISTS (SELECT 1 FROM bilingual_entry_sources s WHERE s.entry_id = b.id)"
# Scripts: the letters of each script as GLOB ranges (SQLite compares code points).
arabic="$(printf '\u0600-\u06ff\u0750-\u077f')"
cyrillic="$(printf '\u0400-\u04ff')"
thai="$(printf '\u0e00-\u0e7f')"
ethiopic="$(printf '\u1200-\u139f')"
script_of() {
  case "$1" in
    ar|fa) echo "$arabic" ;;
    uk|ru) echo "$cyrillic" ;;
    th) echo "$thai" ;;
    ti) echo "$ethiopic" ;;
  esac
}
for l in ar fa uk ru th ti; do
  s="$(script_of "$l")"
  check "oversettelser til $l: skrevet med eget alfabet, uten latinske bokstaver" "SELECT count(*) FROM bilingual_entries WHERE target_lang = '$l' AND (translation GLOB '*[A-Za-z]*' OR translation NOT GLOB '*[$s]*')"
  check "oversettelser til $l: uttalehjelp med latinske bokstaver i hver skrevet rad, ingen med eget alfabet" "SELECT count(*) FROM bilingual_entries b JOIN bilingual_entry_sources s ON s.entry_id = b.id WHERE b.target_lang = '$l' AND ((s.source = 'skrevet i prosjektet' AND (b.transliteration IS NULL OR trim(b.transliteration) = '' OR b.transliteration NOT GLOB '*[a-zæøå]*')) OR b.transliteration GLOB '*[$s]*')"
done
# Arabic script leaves the short vowels out, so a machine-made row has an aid only where a
# vocalised pronunciation gave one; Arabic verbs come only from the written list.
check "oversettelser til ar: ingen maskinlagde verb (ordboka gir bydeformen)" "SELECT count(*) FROM bilingual_entries b JOIN bilingual_entry_sources s ON s.entry_id = b.id WHERE b.target_lang = 'ar' AND s.source != 'skrevet i prosjektet' AND b.word_class LIKE 'verb%'"
# Right-to-left text is stored in logical order: it starts with an Arabic letter (not a
# direction mark), holds no presentation forms, and no word starts with tāʼ marbūṭa, which
# only ends a word.
marks="$(printf '\u200e\u200f\u202a-\u202e\u2066-\u2069\ufb50-\ufdff\ufe70-\ufeff')"
taa="$(printf '\u0629')"
for l in ar fa; do
  check "oversettelser til $l: lagret i logisk rekkefølge" "SELECT count(*) FROM bilingual_entries WHERE target_lang = '$l' AND (translation GLOB '*[$marks]*' OR coalesce(example_target, '') GLOB '*[$marks]*' OR NOT (unicode(translation) BETWEEN 1536 AND 1791 OR unicode(translation) BETWEEN 1872 AND 1919) OR translation GLOB '$taa*' OR translation GLOB '* $taa*')"
done
# The lookup answers real entries for the page's example words in every language, and the
# right one first for the school words: "elev", "lærer", "skole" and the political "parti"
# (the first row of the language must be one of the translations the table allows).
invoke="${LUMORA_INVOKE:-$root/build/lumora-invoke}"
expected="$root/tools/lexicon/tests/bilingual_expected.tsv"
if [ -x "$invoke" ]; then
  for w in hus skole lese glad; do
    for l in $langs; do
      answer="$("$invoke" --resources "$(dirname "$db")" lookup_bilingual "{\"query\": \"$w\", \"targetLang\": \"$l\"}" 2>&1)"
      if printf '%s' "$answer" | python3 -c '
import json, sys
w, l = sys.argv[1], sys.argv[2]
text = sys.stdin.read()
ok = text.startswith("ok ") and any(
    e["sourceWord"] == w and e["targetLang"] == l and e["translation"].strip()
    for e in json.loads(text[3:]))
sys.exit(0 if ok else 1)' "$w" "$l"; then
        echo "ok: lookup_bilingual «$w» → $l"
      else
        echo "FEIL: lookup_bilingual «$w» → $l gir ingen oversettelse (${answer:0:200})" >&2
        failures=$((failures + 1))
      fi
    done
  done
  while IFS=$'\t' read -r w l allowed; do
    case "$w" in ''|'#'*|word) continue ;; esac
    answer="$("$invoke" --resources "$(dirname "$db")" lookup_bilingual "{\"query\": \"$w\", \"targetLang\": \"$l\"}" 2>&1)"
    if got="$(printf '%s' "$answer" | python3 -c '
import json, sys
w, l, allowed = sys.argv[1], sys.argv[2], sys.argv[3].split(" | ")
text = sys.stdin.read()
rows = [e for e in json.loads(text[3:]) if e["sourceWord"] == w and e["targetLang"] == l] if text.startswith("ok ") else []
first = rows[0]["translation"] if rows else ""
print(first or "(ingen)")
sys.exit(0 if first in allowed else 1)' "$w" "$l" "$allowed")"; then
      echo "ok: lookup_bilingual «$w» → $l: $got"
    else
      echo "FEIL: lookup_bilingual «$w» → $l gir «$got» først, ventet en av: $allowed" >&2
      failures=$((failures + 1))
    fi
  done < "$expected"
else
  echo "FEIL: $invoke mangler (bygg med ./scripts/build.sh)" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures kontroller av leksikonet feilet" >&2
  exit 1
fi
echo "Leksikonet består alle kontroller."
