#!/usr/bin/env python3
"""Checks of the dictionary readers, the pronunciation aids and the rules that decide which
dictionary-made translations the lexicon keeps."""
import os
import sqlite3
import sys
import unittest
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bilingual"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "bilingual"))
import validate  # noqa: E402
import build_bilingual as bb  # noqa: E402
import coverage  # noqa: E402
import review_sample  # noqa: E402
import dictd  # noqa: E402
import translit  # noqa: E402


def dictionary(entries, wikdict=False):
    """A dictd file in memory: (data bytes, index lines) holding `entries` texts."""
    data = b""
    index = []

    def enc(n):
        digits = dictd.DIGITS
        out = ""
        while True:
            out = digits[n % 64] + out
            n //= 64
            if not n:
                return out

    info = ("00-database-info", "FreeDict+WikDict dictionary" if wikdict else "FreeDict dictionary")
    for head, text in [info] + entries:
        raw = text.encode()
        index.append(f"{head}\t{enc(len(data))}\t{enc(len(raw))}\n")
        data += raw
    return data, index


def entry(head, pos, *senses):
    return dictd.Entry(head=head, pos=pos,
                       senses=[(pos, [dictd.Word(w) for w in s]) for s in senses])


class ReaderTest(unittest.TestCase):
    def test_headers(self):
        cases = [
            ("house //haʊs// //hʌʊs// <n>", ("house", "haʊs", ["n"])),
            ("read /ɹˈiːd/ (read /ɹˈiːd/ <>, read /ɹˈiːd/ <>) <v>", ("read", "ɹˈiːd", ["v"])),
            ("house", ("house", "", [])),
            ("dom dziecka /ˈdɔ̃mʲ/ <n>", ("dom dziecka", "ˈdɔ̃mʲ", ["n"])),
        ]
        for line, want in cases:
            with self.subTest(line=line):
                self.assertEqual(dictd.parse_header(line), want)

    def test_plain_senses(self):
        cases = [
            # Sections of classes, letters and phrase lines (Polish).
            ("house\nI.  <N> 1.  budynek, dom\n 2.  [książek]  wydawnictwo\nII.  <V> 1.  mieścić\n"
             " 2.  be housed (be V: :housed)\n - mieszkać\n",
             [("substantiv", ["budynek", "dom"]), ("substantiv", ["wydawnictwo"]), ("verb", ["mieścić"])]),
            # A phrase run on after the word (Turkish) and a tag holding a comma (German).
            ("glad /ɡlˈad/\n1. (-der) memnun, sevinçli\n3. gülen, ferah. glad eye göz etme\n",
             [("", ["memnun", "sevinçli"]), ("", ["gülen", "ferah"])]),
            ("read /ɹˈiːd/ <v>\nlesen <v, trans, v, intr>\n      \"he reads\"  - er liest\n   Synonym: {x}\n",
             [("verb", ["lesen"])]),
            ("glad /glæd/ <Adj>\n 1.  a. szczęśliwy\n b.\n", [("adjektiv", ["szczęśliwy"])]),
        ]
        for text, want in cases:
            with self.subTest(text=text[:20]):
                e = dictd.parse_entry(text, wikdict=False)
                self.assertEqual([(p, [w.text for w in s]) for p, s in e.senses], want)

    def test_tags_stay_with_their_word(self):
        e = dictd.parse_entry("house /hˈaʊs/\nGeschlecht <neut>, Familie <fem>\n", wikdict=False)
        self.assertEqual([(w.text, w.tags) for w in e.words()],
                         [("Geschlecht", ("neut",)), ("Familie", ("fem",))])

    def test_wikdict_alternates_translations_and_glosses(self):
        data, index = dictionary([
            ("dom", "dom /dɔ̃m/ <n>\nhus 2.\n(architektura) oddzielny budynek\n 3.\nród, rodzina\n"),
            ("casa", "casa //ˈkasa// <n>\n1. hjem, hus\ndomicilio\n2. hus 2.\nedificio\n"),
        ], wikdict=True)
        got = {e.head: [w.text for w in e.words()] for e in dictd.read_dictionary(data, index)}
        self.assertEqual(got, {"dom": ["hus"], "casa": ["hjem", "hus"]})

    def test_wanted_headwords_only(self):
        data, index = dictionary([("House", "House /hˈaʊs/\nالمنزل\n"), ("Tree", "Tree /tɹi/\nشجرة\n")])
        self.assertEqual([e.head for e in dictd.read_dictionary(data, index, {"house"})], ["House"])


class TransliterationTest(unittest.TestCase):
    def test_cyrillic(self):
        cases = [("школа", "sjkola"), ("дом", "dom"), ("читать", "tsjitat"), ("хорошо", "khorosjo"),
                 ("её", "jejo"), ("объём", "objom"), ("день", "den"), ("ещё", "jesjtsjo"),
                 ("язык", "jazyk"), ("Москва", "moskva"), ("це́рковь", "tserkov")]
        for word, want in cases:
            with self.subTest(word=word):
                self.assertEqual(translit.romanise_cyrillic(word), want)

    def test_arabic_from_ipa(self):
        cases = [("ʔalmˈanzil", "almanzil"), ("kitaːb", "kita:b"), ("madrasa", "madrasa"),
                 ("ʃams", "sjams"), ("xubz", "khubz"), ("ħubb", "hubb"), ("dˤaw", "daw"),
                 ("dabːaːba", "dabba:ba"), ("mufakːira", "mufakkira")]
        for ipa, want in cases:
            with self.subTest(ipa=ipa):
                self.assertEqual(translit.ipa_to_norwegian(ipa), want)

    def test_arabic_article(self):
        cases = [
            (("المنزل", "ʔalmˈanzil"), ("منزل", "mˈanzil")),
            (("الشمس", "ʔaʃʃams"), ("شمس", "ʃams")),
            (("الطرف", "ʔat̪ˈaraf"), ("طرف", "t̪ˈaraf")),
            (("الطّرف", "ʔˈat̪ːrf"), ("طرف", "t̪rf")),
            # Alif and lam of the word itself, not the article.
            (("التزام", "ʔiltizaːm"), ("التزام", "ʔiltizaːm")),
            (("الله", "ʔallaːh"), ("الله", "ʔallaːh")),
            (("كتاب", "kitaːb"), ("كتاب", "kitaːb")),
        ]
        for given, want in cases:
            with self.subTest(word=given[0]):
                self.assertEqual(translit.strip_arabic_article(*given), want)

    def test_arabic_aid_writes_the_vowels(self):
        cases = [("kataba", True), ("madrasa", True), ("al-kitab", True), ("mustashfa", True),
                 ("mudarris", True), ("'ilm", True), ("dabba:ba", True), ("bint", True),
                 # Consonants of the script only, or a garbled reading of them.
                 ("ktb", False), ("aktb", False), ("hdhdhr", False), ("mdrrs", False), ("", False)]
        for aid, want in cases:
            with self.subTest(aid=aid):
                self.assertEqual(translit.is_vocalised_arabic_aid(aid), want)


class RuleTest(unittest.TestCase):
    def setUp(self):
        self.english = [
            entry("house", "substantiv", ["hus"]),
            entry("home", "substantiv", ["hjem", "heim"], ["hus", "bolig"]),
            entry("building", "substantiv", ["bygning", "bygg", "oppføring", "hus"]),
            entry("house", "verb", ["huse", "hus"]),
        ]
        self.english_of = bb.norwegian_index(self.english)

    def targets(self, pairs):
        out = defaultdict(list)
        for head, word in pairs:
            out[head].append(dictd.Entry(head=head, senses=[("", [dictd.Word(word)])]))
        return out

    def test_unambiguous_english_senses_only(self):
        targets = self.targets([("house", "casa"), ("home", "hogar"), ("building", "edificio")])
        reverse = bb.Reverse([entry("casa", "", ["house", "home"]), entry("hogar", "", ["home"]),
                              entry("edificio", "", ["building"])])
        stats = defaultdict(int)
        kept = bb.pivot_candidates("es", "hus", "substantiv", self.english_of, targets, reverse, stats)
        # "building" gives "hus" only as its fourth word; the verb "house" is of another class.
        self.assertEqual([(k[0], k[2]) for k in kept], [("casa", "house"), ("hogar", "home")])
        self.assertEqual(stats["forkastet: engelsk ord med annen hovedbetydning"], 1)
        self.assertEqual(stats["forkastet: ordklassen til det engelske ordet"], 1)

    def test_back_translation_must_lead_to_the_english_word(self):
        targets = self.targets([("house", "Geschlecht"), ("house", "Haus")])
        for t in targets["house"]:
            t.senses[0][1][0].tags = ("neut",)
        reverse = bb.Reverse([entry("Geschlecht", "", ["sex", "gender", "kind", "breed", "family", "house"]),
                              entry("Haus", "", ["house", "home"])])
        stats = defaultdict(int)
        kept = bb.pivot_candidates("de", "hus", "substantiv", self.english_of, targets, reverse, stats)
        self.assertEqual([k[0] for k in kept], ["Haus"])
        self.assertEqual(stats["forkastet: fører ikke tilbake til det engelske ordet"], 1)

    def test_without_back_translation_one_translation_only(self):
        stats = defaultdict(int)
        one = bb.pivot_candidates("tr", "hus", "substantiv", self.english_of,
                                  self.targets([("house", "ev")]), None, stats)
        self.assertEqual([k[0] for k in one], ["ev"])
        two = bb.pivot_candidates("tr", "hus", "substantiv", self.english_of,
                                  self.targets([("house", "ev"), ("house", "hane")]), None, stats)
        self.assertEqual(two, [])
        self.assertEqual(stats["forkastet: flere oversettelser av det engelske ordet"], 2)

    def test_english_word_of_several_classes(self):
        english = [entry("whisper", "substantiv", ["hvisking"]), entry("whisper", "verb", ["hviske"])]
        english_of, classes = bb.norwegian_index(english), bb.english_classes(english)
        cases = [
            # Its first class, with a translation the dictionary does not mark.
            ("tr", "hvisking", "substantiv", "fısıltı", ["fısıltı"]),
            # ... but not a verb's infinitive for the noun.
            ("tr", "hvisking", "substantiv", "fısıldamak", []),
            ("es", "hvisking", "substantiv", "susurrar", []),
            # Its second class only where the dictionary marks it.
            ("tr", "hviske", "verb", "fısıldamak", []),
        ]
        for lang, head, cls, word, want in cases:
            with self.subTest(lang=lang, word=word):
                targets = self.targets([("whisper", word)])
                kept = bb.pivot_candidates(lang, head, cls, english_of, targets, None,
                                           defaultdict(int), classes)
                self.assertEqual([k[0] for k in kept], want)

    def test_english_headwords_match_as_written(self):
        english_of = bb.norwegian_index([entry("Pole", "substantiv", ["polakk"])])
        stats = defaultdict(int)
        for lang, targets, want in [
            ("ru", {"pole": [entry("pole", "", ["брусок"])]}, []),
            ("ru", {"Pole": [entry("Pole", "", ["поляк"])]}, ["поляк"]),
            # The English-Arabic dictionary capitalises every headword, so a capitalised
            # English word cannot be told from its lower-case namesake there.
            ("ar", {"pole": [entry("Pole", "", ["قطب"])]}, []),
        ]:
            with self.subTest(lang=lang, targets=list(targets)):
                kept = bb.pivot_candidates(lang, "polakk", "substantiv", english_of, targets, None, stats)
                self.assertEqual([k[0] for k in kept], want)

    def test_foreign_class(self):
        cases = [
            ("de", "substantiv", "Haus", True), ("de", "substantiv", "haus", False),
            ("de", "adjektiv", "Froh", False), ("de", "verb", "lesen", True),
            ("es", "verb", "leer", True), ("es", "verb", "lectura", False),
            ("pl", "verb", "czytać", True), ("pl", "substantiv", "czytać", False),
            ("ru", "verb", "читать", True), ("ru", "substantiv", "школа", True),
            ("tr", "verb", "okumak", True), ("tr", "substantiv", "ekmek", True),
            ("lt", "adjektiv", "skaityti", False),
        ]
        for lang, cls, word, want in cases:
            with self.subTest(lang=lang, word=word):
                self.assertEqual(bb.target_class_agrees(lang, cls, word, ""), want)

    def test_translation_text(self):
        cases = [
            ("de", "das Haus", "Haus"), ("es", "to read", "read"), ("pl", "coś robić", ""),
            ("ru", "дом", "дом"), ("ru", "dom", ""), ("ar", "منزل", "منزل"), ("ar", "TV تلفاز", ""),
            ("pt", "casa 2", ""), ("it", "una cosa molto lunga da dire", ""), ("fr", "maison", "maison"),
            ("tr", "дом", ""),
        ]
        for lang, text, want in cases:
            with self.subTest(lang=lang, text=text):
                self.assertEqual(bb.clean_translation(lang, text), want)

    def test_direct_dictionary(self):
        nor_of = bb.norwegian_index([
            entry("dom", "substantiv", ["hus"]),
            entry("budynek", "substantiv", ["bygning", "hus"]),
            entry("kamienica", "substantiv", ["leiegård", "bygård", "hus"]),
            entry("mieszkać", "verb", ["bo", "hus"]),
        ])
        stats = defaultdict(int)
        kept = bb.direct_candidates("pl", "hus", "substantiv", nor_of, stats)
        self.assertEqual([k[0] for k in kept], ["dom", "budynek"])
        self.assertEqual(stats["forkastet: ordet betyr først noe annet"], 1)
        self.assertEqual(stats["forkastet: ordklassen"], 1)


class AgreementTest(unittest.TestCase):
    """A machine-made translation needs two independent sources that give the same word."""

    def test_two_sources_must_agree(self):
        found = {
            # "parti": the English pivot went through "leg", the Swedish one through "parti".
            "engelsk": [("Bein", ("neut",), "leg", (0, 0)), ("Partei", ("fem",), "party", (1, 0))],
            "svensk": [("Partei", (), "parti", (0, 0)), ("Partie", (), "parti", (1, 0))],
            "tilbake via engelsk": [],
        }
        self.assertEqual(bb.agreeing("de", found),
                         [("Partei", ("fem",), {"engelsk": "party", "svensk": "parti"})])

    def test_more_sources_first_then_the_best_rank(self):
        found = {
            "engelsk": [("uczeń", (), "pupil", (1, 0)), ("student", (), "student", (0, 0))],
            "direkte": [("student", (), "", (0, 0)), ("uczeń", (), "", (1, 0))],
            "svensk": [("Uczeń", (), "elev", (0, 0))],
        }
        self.assertEqual([t for t, _, _ in bb.agreeing("pl", found)], ["uczeń", "student"])

    def test_russian_stress_marks_do_not_part_two_sources(self):
        found = {"engelsk": [("шко́ла", (), "school", (0, 0))], "svensk": [("школа", (), "skola", (0, 0))]}
        self.assertEqual(len(bb.agreeing("ru", found)), 1)

    def test_back_into_norwegian_through_another_english_word(self):
        english_heads = defaultdict(list)
        for e in [entry("car", "substantiv", ["bil"]), entry("automobile", "substantiv", ["bil", "automobil"]),
                  entry("leg", "substantiv", ["bein", "legg", "parti"]),
                  entry("vehicle", "substantiv", ["kjøretøy", "bil"])]:
            english_heads[e.head].append(e)
        reverse = bb.Reverse([entry("سيارة", "substantiv", ["car", "automobile", "vehicle"]),
                              entry("ساق", "substantiv", ["leg", "shank"])])
        cases = [
            ("سيارة", "bil", set(), "car"),
            # The pivot's own English word would only repeat the pivot.
            ("سيارة", "bil", {"car"}, "automobile"),
            # "vehicle" gives "bil" only as its second word.
            ("سيارة", "bil", {"car", "automobile"}, None),
            ("ساق", "parti", set(), None),
        ]
        for word, head, avoid, want in cases:
            with self.subTest(word=word, avoid=avoid):
                self.assertEqual(bb.back_to_norwegian("ar", word, head, "substantiv", reverse,
                                                      english_heads, avoid), want)

    def test_german_gender_of_a_machine_row(self):
        reverse = bb.Reverse([dictd.Entry(head="Zug", tags=("masc, n, sg",), senses=[("", [dictd.Word("train")])])])
        self.assertEqual(bb.german_gender("Zug", (), reverse), "m")
        self.assertEqual(bb.german_gender("Bahn", ("fem",), reverse), "f")
        self.assertEqual(bb.german_gender("Bahn", (), reverse), "")

    def test_glued_phrases_are_split_into_known_words(self):
        known = {"em", "todo", "toda", "o", "a", "parte", "tempo", "sempre", "de", "dentes", "escova",
                 "sobre", "sobreloja", "loja", "terça-feira", "to", "do"}
        cases = [
            ("emtodootempo", "em todo o tempo"),
            ("emtodaaparte", "em toda a parte"),
            ("escovadedentes", "escova de dentes"),
            ("sempre", "sempre"), ("sobreloja", "sobreloja"), ("em todo", "em todo"),
            ("terça\u2010feira", "terça-feira"),
            # Unknown, or no one split with the fewest words.
            ("apanágio", ""), ("todoparte", "todo parte"),
        ]
        for word, want in cases:
            with self.subTest(word=word):
                self.assertEqual(bb.unglue(word, known), want)
        self.assertEqual(bb.unglue("abcd", {"ab", "cd", "a", "bcd"}), "")


class WrittenListTest(unittest.TestCase):
    """The rules of the written lists that the dictionaries do not cover."""

    def faults(self, lang, word_class, translation, transliteration="", example="", conj=""):
        cols = ["hus", word_class, translation, transliteration, "Huset er stort." if example else "",
                example, "", conj]
        return validate.check_row(lang, cols)

    def test_rows(self):
        cases = [
            ("ar", "substantiv (n)", "بيت", "bajt", "", "", []),
            ("ar", "substantiv (n)", "بيت", "", "", "", ["transliteration missing"]),
            ("ar", "substantiv (n)", "bajt", "bajt", "", "", ["no letter of the arabic", "Latin letters"]),
            ("ar", "substantiv (f)", "ةسردم", "madrasa", "", "", ["display order"]),
            ("fa", "substantiv (n)", "\u200fخانه", "khane", "", "", ["direction marks"]),
            ("ar", "substantiv (n)", "\ufe8f\ufef4\ufe96", "bajt", "", "", ["presentation forms"]),
            ("uk", "substantiv (m)", "будинок", "budynok", "Будинок великий.", "", []),
            ("uk", "substantiv (m)", "будинок", "будинок", "", "", ["not in Latin letters"]),
            ("th", "substantiv (n)", "บ้าน", "baan", "", "", []),
            ("ti", "substantiv (n)", "ገዛ", "geza", "", "", []),
            ("so", "substantiv (n)", "guri", "", "", "", []),
            ("vi", "substantiv (n)", "nhà", "", "Ngôi nhà lớn.", "", []),
            ("tr", "substantiv (n)", "дом", "", "", "", ["no letter of the latin", "another script"]),
            ("so", "substantiv", "guri", "", "", "", ["unknown word class", "without gender"]),
            ("uk", "verb", "читати", "tsjytaty", "", '[{"label": "я", "form": "читаю", "transliteration": null},'
             '{"label": "ти", "form": "читаєш", "transliteration": null},'
             '{"label": "він", "form": "читає", "transliteration": null}]', ["only for German"]),
        ]
        for lang, wc, tr, tl, ex, conj, want in cases:
            with self.subTest(lang=lang, translation=tr, want=want):
                got = self.faults(lang, wc, tr, tl, ex, conj)
                self.assertEqual(len(got), len(want), got)
                for fault, part in zip(got, want):
                    self.assertIn(part, fault)


class NounNoteTest(unittest.TestCase):
    """The noun rows: the Norwegian gender in the word class, the target's in the note."""
    GENDERS = {"hus": {"n"}, "tog": {"n"}, "bok": {"f"}, "stopp": {"m", "n"}}

    def test_rows(self):
        cases = [
            ("de", "tog", "substantiv (n)", "Zug", "Hankjønn: der Zug, flertall: die Züge.", []),
            ("de", "tog", "substantiv (m)", "Zug", "Hankjønn: der Zug, flertall: die Züge.", ["is neuter"]),
            ("de", "bok", "substantiv (n)", "Buch", "Intetkjønn: das Buch, flertall: die Bücher.", ["not neuter"]),
            ("es", "hus", "substantiv (f)", "casa", "Hunkjønn: la casa, flertall: las casas.", ["is neuter"]),
            ("pl", "stopp", "substantiv (m)", "przystanek", "", []),
            ("it", "bok", "substantiv (m/f)", "libro", "Hankjønn: il libro, flertall: i libri.", []),
            ("it", "bok", "substantiv (f)", "libro", "Hankjønn: la libro, flertall: i libri.", ["noun note not of the form"]),
            ("it", "bok", "substantiv (f)", "libro", "", ["noun note not of the form"]),
            ("pt", "hus", "substantiv (n)", "casa", "Hunkjønn: a casa, flertall: as casas.", []),
            ("pt", "hus", "substantiv (n)", "casa", "Hunkjønn: a casa, flertall: os casas.", ["plural article"]),
            ("pt", "hus", "substantiv (n)", "lar", "Hankjønn: o lar, brukes som regel bare i entall.", []),
            ("ru", "bok", "substantiv (f)", "книга", "Hunkjønn, flertall: книги.", []),
            ("ru", "bok", "substantiv (f)", "книга", "Hunkjønn. Brukes mest i skrift.", []),
            ("ru", "bok", "substantiv (f)", "книга", "", []),
            ("lt", "hus", "substantiv (n)", "namas", "Intetkjønn, flertall: namai.", ["no neuter"]),
            ("ar", "hus", "substantiv (n)", "بيت", "Hankjønn flertall بيوت", ["noun note not of the form"]),
            ("ar", "hus", "substantiv (n)", "بيت", "Hankjønn, flertall: بيوت.", []),
        ]
        for lang, src, wc, tr, note, want in cases:
            with self.subTest(lang=lang, translation=tr, note=note):
                tl = "bajt" if lang == "ar" else ("kniga" if lang == "ru" else "")
                got = validate.check_row(lang, [src, wc, tr, tl, "", "", note, ""], self.GENDERS)
                self.assertEqual(len(got), len(want), got)
                for fault, part in zip(got, want):
                    self.assertIn(part, fault)

    def test_arabic_aid_and_lost_spaces(self):
        known = {"em", "todo", "o", "tempo", "sempre"}
        cases = [
            ("ar", "كتب", "kataba", None, []),
            ("ar", "كتب", "ktb", None, ["without its vowels"]),
            ("pt", "emtodootempo", "", known, ["without their spaces"]),
            ("pt", "em todo o tempo", "", known, []),
            ("pt", "em  todo", "", known, ["doubled white space"]),
        ]
        for lang, tr, tl, words, want in cases:
            with self.subTest(lang=lang, translation=tr):
                got = validate.check_row(lang, ["skrive", "verb", tr, tl, "", "", "", ""], None, words)
                self.assertEqual(len(got), len(want), got)
                for fault, part in zip(got, want):
                    self.assertIn(part, fault)


class FrequentWordsTest(unittest.TestCase):
    """The floor and the review sample count the lexicon's most frequent real headwords."""

    def setUp(self):
        self.db = sqlite3.connect(":memory:")
        self.db.executescript(
            "CREATE TABLE lemmata (word TEXT, language TEXT, word_class TEXT, frequency_rank INTEGER);"
            "CREATE TABLE bilingual_entries (id INTEGER PRIMARY KEY, source_word TEXT, source_lang TEXT, "
            "target_lang TEXT, translation TEXT, transliteration TEXT, word_class TEXT, example_source TEXT, "
            "example_target TEXT, usage_note TEXT);"
            "CREATE TABLE bilingual_entry_sources (entry_id INTEGER PRIMARY KEY, source TEXT, via TEXT);")
        lemmata = [("seg", "pronomen", 1), ("være", "verb", 2), ("Oslo", "egennavn", 3), ("huset", "oppslagsord", 4),
                   ("hus", "substantiv", 5), ("hus", "verb", 900), ("skole", "substantiv", 6), ("elev", "substantiv", 7)]
        self.db.executemany("INSERT INTO lemmata VALUES (?, 'nob', ?, ?)", lemmata)
        rows = [("være", "de", "sein"), ("hus", "de", "Haus"), ("skole", "de", "Schule"), ("elev", "de", "Schüler"),
                ("hus", "en", "house"), ("Oslo", "de", "Oslo"), ("nynorskord", "de", "x")]
        for i, (w, lang, tr) in enumerate(rows, 1):
            self.db.execute("INSERT INTO bilingual_entries (id, source_word, source_lang, target_lang, translation) "
                            "VALUES (?, ?, 'no', ?, ?)", (i, w, lang, tr))
            self.db.execute("INSERT INTO bilingual_entry_sources VALUES (?, 'skrevet i prosjektet', NULL)", (i,))

    def test_frequent_headwords_leave_out_names_forms_and_excused_words(self):
        self.assertEqual(coverage.frequent_headwords(self.db, 3), ["seg", "være", "hus"])
        self.assertEqual(coverage.frequent_headwords(self.db, 3, {"seg"}), ["være", "hus", "skole"])
        words = coverage.translated(self.db)
        self.assertEqual(words["de"], {"være", "hus", "skole", "elev"})
        self.assertEqual(words["en"], {"hus"})

    def test_review_sample_is_repeatable_and_among_the_frequent_words(self):
        first = review_sample.sample(self.db, 7, 2, 4)
        self.assertEqual(first, review_sample.sample(self.db, 7, 2, 4))
        self.assertEqual([r[0] for r in first], ["en", "de", "de"])
        self.assertTrue(all(r[2] in {"seg", "være", "hus", "skole"} for r in first))
        self.assertEqual(len(review_sample.sample(self.db, 7, 30, 10)), 5)


if __name__ == "__main__":
    unittest.main()
