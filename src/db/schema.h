#pragma once
// The lexicon's tables and indexes: the one definition that the lexicon builder and the test
// fixtures both use.

namespace lumora::db {

inline constexpr const char* kLexiconSchemaSql = R"sql(
CREATE TABLE lemmata (
  id INTEGER PRIMARY KEY,
  word TEXT NOT NULL,
  norm_word TEXT NOT NULL,
  phonetic_key TEXT NOT NULL,
  language TEXT NOT NULL,
  word_class TEXT NOT NULL,
  gender TEXT,
  frequency_rank INTEGER NOT NULL
);
CREATE TABLE definitions (
  lemma_id INTEGER NOT NULL,
  definition TEXT NOT NULL,
  examples TEXT NOT NULL DEFAULT '[]',
  synonyms TEXT NOT NULL DEFAULT '[]',
  dyslexia_note TEXT
);
CREATE TABLE inflections (
  id INTEGER PRIMARY KEY,
  lemma_id INTEGER NOT NULL,
  form TEXT NOT NULL,
  tag TEXT NOT NULL,
  norm_form TEXT NOT NULL
);
CREATE TABLE bilingual_entries (
  id INTEGER PRIMARY KEY,
  source_word TEXT NOT NULL,
  source_lang TEXT NOT NULL,
  target_lang TEXT NOT NULL,
  translation TEXT NOT NULL,
  transliteration TEXT,
  word_class TEXT,
  example_source TEXT,
  example_target TEXT,
  usage_note TEXT,
  conjugations TEXT
);
)sql";

// Created after the rows are in, so a bulk load does not maintain them row by row. The
// frequency rank rides along in the lemma indexes, and the word in the rank index, so that the
// ranked, limited candidate selects of prediction and the compound-part lookup read an index
// alone. The bilingual indexes are on the plain columns: with case-sensitive LIKE a prefix
// pattern becomes a range on them. The statistics let the full-text search walk headwords by
// rank and stop at its limit instead of sorting every article that mentions a common word.
// The trigram index over the article texts (only the index, no copy of the text) lets the
// full-text search of a rare word read the few articles that can hold it.
inline constexpr const char* kLexiconIndexSql = R"sql(
CREATE INDEX idx_lemmata_word ON lemmata(word, frequency_rank);
CREATE INDEX idx_lemmata_lower_word ON lemmata(lower(word));
CREATE INDEX idx_lemmata_norm_word ON lemmata(norm_word, frequency_rank);
CREATE INDEX idx_lemmata_phonetic_key ON lemmata(phonetic_key, frequency_rank);
CREATE INDEX idx_lemmata_rank ON lemmata(frequency_rank, word);
CREATE INDEX idx_definitions_lemma ON definitions(lemma_id);
CREATE INDEX idx_inflections_lemma ON inflections(lemma_id);
CREATE INDEX idx_inflections_norm_form ON inflections(norm_form);
CREATE INDEX idx_bilingual_source ON bilingual_entries(source_word);
CREATE INDEX idx_bilingual_translation ON bilingual_entries(translation);
CREATE INDEX idx_bilingual_transliteration ON bilingual_entries(transliteration);
CREATE VIRTUAL TABLE definitions_fts USING fts5(definition, examples, synonyms, tokenize = 'trigram',
  detail = 'none', content = '');
INSERT INTO definitions_fts (rowid, definition, examples, synonyms)
  SELECT rowid, definition, examples, synonyms FROM definitions;
ANALYZE;
)sql";

}  // namespace lumora::db
