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
check "inflections: tekst, kjente tagger og normalform" "SELECT count(*) FROM inflections WHERE typeof(id) != 'integer' OR typeof(lemma_id) != 'integer' OR typeof(form) != 'text' OR typeof(tag) != 'text' OR typeof(norm_form) != 'text' OR form = '' OR norm_form = '' OR tag NOT IN ('ent_ubest', 'ent_best', 'fl_ubest', 'fl_best', 'pos_m_f', 'pos_n', 'pos_fl', 'komp', 'sup', 'inf', 'pres', 'pret', 'perf', 'grunnform')"
check "inflections: hører til et oppslagsord" "SELECT count(*) FROM inflections i WHERE NOT EXISTS (SELECT 1 FROM lemmata l WHERE l.id = i.lemma_id)"
check "bilingual_entries: tekstkolonner" "SELECT count(*) FROM bilingual_entries WHERE typeof(id) != 'integer' OR typeof(source_word) != 'text' OR typeof(source_lang) != 'text' OR typeof(target_lang) != 'text' OR typeof(translation) != 'text' OR source_word = '' OR translation = ''"
check "bilingual_entries: bøyningstabeller er gyldige JSON-lister med label og form" "SELECT count(*) FROM bilingual_entries WHERE conjugations IS NOT NULL AND (NOT json_valid(conjugations) OR json_type(conjugations) != 'array' OR EXISTS (SELECT 1 FROM json_each(bilingual_entries.conjugations) j WHERE j.type != 'object' OR json_type(j.value, '$.label') != 'text' OR json_type(j.value, '$.form') != 'text' OR json_type(j.value, '$.transliteration') NOT IN ('text', 'null')))"
check "bilingual_entries: bøyningstabeller bare på id til og med 600" "SELECT count(*) FROM bilingual_entries WHERE conjugations IS NOT NULL AND id > 600"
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

if [ "$failures" -gt 0 ]; then
  echo "$failures kontroller av leksikonet feilet" >&2
  exit 1
fi
echo "Leksikonet består alle kontroller."
