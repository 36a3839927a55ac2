#!/usr/bin/env python3
"""Checks of the page's export: which Nynorsk headwords and which translations it takes from a
lexicon, in which order, within its limits (a small lexicon made here)."""
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web-export"))
import export  # noqa: E402

SCHEMA = """
CREATE TABLE lemmata (id INTEGER PRIMARY KEY, word TEXT, norm_word TEXT, phonetic_key TEXT, language TEXT,
  word_class TEXT, gender TEXT, frequency_rank INTEGER);
CREATE TABLE definitions (lemma_id INTEGER, definition TEXT, examples TEXT, synonyms TEXT, dyslexia_note TEXT);
CREATE TABLE inflections (id INTEGER PRIMARY KEY, lemma_id INTEGER, form TEXT, tag TEXT);
CREATE TABLE bilingual_entries (id INTEGER PRIMARY KEY, source_word TEXT, source_lang TEXT, target_lang TEXT,
  translation TEXT, transliteration TEXT, word_class TEXT, example_source TEXT, example_target TEXT,
  usage_note TEXT, conjugations TEXT);
"""


def lexicon(lemmata, bilingual=()):
    db = sqlite3.connect(":memory:")
    db.executescript(SCHEMA)
    for i, (word, lang, wclass, rank, definition) in enumerate(lemmata, start=1):
        db.execute("INSERT INTO lemmata VALUES (?, ?, ?, ?, ?, ?, NULL, ?)", (i, word, word, word.upper(), lang, wclass, rank))
        db.execute("INSERT INTO definitions VALUES (?, ?, '[]', '[]', NULL)", (i, definition))
        db.execute("INSERT INTO inflections (lemma_id, form, tag) VALUES (?, ?, 'grunnform')", (i, word))
    for i, (sw, sl, tl, tr) in enumerate(bilingual, start=1):
        db.execute("INSERT INTO bilingual_entries VALUES (?, ?, ?, ?, ?, '', 'substantiv', '', '', '', NULL)", (i, sw, sl, tl, tr))
    return db


class FrequentNynorsk(unittest.TestCase):
    def setUp(self):
        self.db = lexicon([
            ("hus", "nob", "substantiv", 1, "1. bygning"),
            ("hus", "nno", "substantiv", 4, "1. bygning"),
            ("ikkje", "nno", "adverb", 2, "1. nekting"),
            ("ikke", "nno", "oppslagsord", 1, "form av «ikkje»"),
            ("Voss", "nno", "egennavn", 1, "1. stad"),
            ("eg", "nno", "pronomen", 3, "1. den som talar"),
            ("tom", "nno", "adjektiv", 5, " "),
            ("kva", "nno", "pronomen", 6, "1. spørjeord"),
        ])

    def test_takes_the_most_frequent_headwords_not_yet_taken(self):
        rows = export.load_frequent(self.db, "nno", 3, {3}, 100)
        # "ikke" and "Voss" are no headwords, "ikkje" (id 3) is taken, "tom" has no definition.
        self.assertEqual([(r["word"], r["frequency_rank"]) for r in rows], [("eg", 3), ("hus", 4), ("kva", 6)])
        self.assertEqual([r["order"] for r in rows], [100, 101, 102])
        self.assertTrue(all(r["language"] == "nno" for r in rows))

    def test_takes_nothing_when_the_written_ones_suffice(self):
        self.assertEqual(export.load_frequent(self.db, "nno", 0, set(), 0), [])
        self.assertEqual(export.load_frequent(self.db, "nno", -2, set(), 0), [])

    def test_gives_forms_and_keys(self):
        rows = export.with_forms(self.db, export.load_frequent(self.db, "nno", 1, set(), 0))
        self.assertEqual(rows[0]["inflections"], [["ikkje", "grunnform"]])
        self.assertEqual(rows[0]["phonetic_key"], export.stored_key("ikkje"))


class TranslationsPerLanguage(unittest.TestCase):
    def setUp(self):
        self.db = lexicon(
            [("hus", "nob", "substantiv", 30, "1. bygning"), ("bil", "nob", "substantiv", 10, "1. køyretøy"),
             ("sol", "nob", "substantiv", 20, "1. stjerne"), ("katt", "nob", "substantiv", 40, "1. dyr")],
            [("hus", "no", "pl", "dom"), ("bil", "no", "pl", "samochód"), ("sol", "no", "pl", "słońce"),
             ("katt", "no", "pl", "kot"), ("auto", "it", "no", "bil"), ("hus", "no", "en", "house"),
             ("hus", "no", "en", "home"), ("hus", "no", "en", "building"), ("sol", "no", "en", "sun"),
             ("hus", "no", "xx", "haus")])
        self.written = export.written_bilingual
        export.written_bilingual = lambda: {"pl": {"katt": 0}}

    def tearDown(self):
        export.written_bilingual = self.written

    def pairs(self, per_language, english_per_word):
        return [(b["sourceWord"], b["targetLang"] if b["sourceLang"] == "no" else b["sourceLang"], b["translation"])
                for b in export.load_bilingual(self.db, per_language, english_per_word)]

    def test_written_records_first_then_by_the_norwegian_words_frequency(self):
        pl = [p for p in self.pairs(2, 0) if p[1] == "pl"]
        self.assertEqual(pl, [("bil", "pl", "samochód"), ("katt", "pl", "kot")])

    def test_every_language_of_the_page_and_no_other(self):
        langs = {p[1] for p in self.pairs(5, 0)}
        self.assertEqual(langs, {"pl", "it", "en"})

    def test_a_foreign_to_norwegian_record_ranks_by_its_norwegian_word(self):
        self.assertIn(("auto", "it", "bil"), self.pairs(1, 0))

    def test_english_records_of_the_words_kept_up_to_their_limit(self):
        english = [p[2] for p in self.pairs(2, 2) if p[1] == "en"]
        # English's own two are "sun" and "house" (the most frequent words); the words kept for
        # other languages bring their first two English records, "house" counting among them.
        self.assertEqual(english, ["house", "home", "sun"])
        self.assertEqual([p[2] for p in self.pairs(2, 0) if p[1] == "en"], ["house", "sun"])


if __name__ == "__main__":
    unittest.main()
