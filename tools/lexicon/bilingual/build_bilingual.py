#!/usr/bin/env python3
"""Adds the dictionary-made translations to a built lexicon.

Usage: build_bilingual.py --db LEXICON --content CONTENT_DIR --dictd DICTD_DIR --report FILE

For every foreign language with FreeDict dictionaries and every frequent Bokmål headword that
has no written translation in that language, a translation is kept only where two independent
sources give the same word; what one source alone gives is left out, since a wrong sense picked
by one dictionary is the only row a pupil would see. The sources:
- the English pivot: the English words of the English-Norwegian dictionary that give the
  headword among their first translations, of the same word class, translated by the
  English-<language> dictionary; the English sense must be unambiguous for the headword, the
  foreign word's own class must agree (the dictionary's tag, or the verb ending), and the
  foreign word must lead back to the English word through the <language>-English dictionary
  where Debian has one (where it has none, the English word must have a single translation);
- a dictionary from the language into Norwegian (Polish, Italian): the foreign words that
  give the headword among their first translations, of the same word class;
- the Swedish (for Lithuanian the Finnish) pivot: the Swedish words of the Swedish-Norwegian
  dictionary that give the headword among their first translations, translated by the first
  sense of their class in the Swedish-<language> dictionary;
- the written German or French list, translated by a German/French-<language> dictionary;
- back into Norwegian: the foreign word's English senses in the <language>-English dictionary
  lead to the headword through another English word than the pivot's.
The rows are appended to `bilingual_entries`; the side table `bilingual_entry_sources`
records where every row of the table came from (for a machine-made row, each source that
agreed), and the report counts what each rule kept and dropped.
"""
import argparse
import os
import re
import sqlite3
import sys
import unicodedata
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dictd  # noqa: E402
import translit  # noqa: E402

# The page's foreign languages, in its order.
FOREIGN_LANGUAGES = ["en", "de", "es", "fr", "ar", "uk", "ru", "th", "tr", "pl", "so", "fa",
                     "vi", "ku", "ti", "lt", "it", "pt"]
ISO3 = {"ar": "ara", "de": "deu", "es": "spa", "fr": "fra", "it": "ita", "lt": "lit",
        "pl": "pol", "pt": "por", "ru": "rus", "tr": "tur"}
DIRECT = ("pl", "it")
# The languages that get machine-made rows: those with a FreeDict dictionary from English.
MACHINE_LANGUAGES = ("de", "es", "fr", "ar", "ru", "tr", "pl", "lt", "it", "pt")
# A second way into the language, through a language the WikDict dictionaries share with
# Norwegian: the Swedish (or Finnish) words of the headword, then that language's dictionary
# into the target (middle language: (name in the report, {target: dictionary})).
MIDDLE = {
    "swe": ("svensk", {"de": "swe-deu", "es": "swe-spa", "fr": "swe-fra", "it": "swe-ita",
                       "pl": "swe-pol", "pt": "swe-por", "ru": "swe-rus", "tr": "swe-tur"}),
    "fin": ("finsk", {"lt": "fin-lit"}),
}
# The written German or French list as one more way in: its Norwegian senses are checked by
# hand, and a German/French-<language> dictionary gives the translation (language: (written
# list, dictionary)).
WRITTEN_PIVOT = {"ru": ("de", "deu-rus"), "lt": ("fr", "fra-lit"), "tr": ("de", "deu-tur"),
                 "pt": ("de", "deu-por")}
LANGUAGE_NAMES = {"de": "tysk", "fr": "fransk"}
# Every source in the order of the report; a row is kept only where two of them agree.
SOURCE_ORDER = ["engelsk", "direkte", "svensk", "finsk", "skrevet tysk", "skrevet fransk",
                "tilbake via engelsk"]
# The German-Portuguese dictionary writes its phrases without spaces ("emtodootempo").
GLUED = {"deu-por"}
# The words of one letter a split may give ("em todo o tempo").
ONE_LETTER_WORDS = {"a", "o", "e", "à", "é"}
GERMAN_NOTE = {"m": "Hankjønn: der {}.", "f": "Hunkjønn: die {}.", "n": "Intetkjønn: das {}."}
NON_LATIN = {"ar": "ARABIC", "ru": "CYRILLIC"}
# Classes a translation is made for; names, abbreviations and inflected forms have none.
CLASSES = ("substantiv", "verb", "adjektiv", "adverb", "preposisjon", "pronomen",
           "konjunksjon", "subjunksjon", "determinativ", "interjeksjon", "tallord")
# Machine-made rows only for content words: what a function word means depends on the
# sentence, and the first sense a dictionary lists misleads there (the frequent ones are all
# written).
MACHINE_CLASSES = ("substantiv", "verb", "adjektiv", "adverb")
# The most frequent headwords are the ones pupils look up; rarer ones get no machine rows.
RANK_LIMIT = 30000
# "Among its first senses": the headword must be one of the first few Norwegian words the
# English (or foreign) entry gives.
FIRST_WORDS = 3
PER_HEADWORD = 2
# Where a back-translation exists, the English word must be among its first senses (the
# Arabic-English dictionary lists several near-synonyms before the plain word).
BACK_WORDS = {"ar": 5}

VERB_ENDING = {
    "de": r"(e?n|ern|eln)$", "es": r"(ar|er|ir|ír)(se)?$", "pt": r"(ar|er|ir|or|ôr)(-se)?$",
    "fr": r"(er|ir|re|oir)$", "it": r"(are|ere|ire|rre)(si)?$", "pl": r"(ć|c)( się)?$",
    "lt": r"(ti|tis)$", "ru": r"(ть|ться|ти|тись|чь)$", "tr": r"(mak|mek)$",
}
# Endings that only verbs have, so a noun or adjective with one is a mismatch.
VERB_ONLY_ENDING = {"pl": r"ć( się)?$", "lt": r"(ti|tis)$", "tr": r"\s\S+(mak|mek)$",
                    # Russian feminine nouns in -ть (мать, часть) are lost with this; no noun
                    # is given a verb for it.
                    "ru": r"(ать|ять|ить|еть|уть|ыть|ти|чь|ться|тись)$"}
JUNK = re.compile(r"[0-9…/=+&@#%*_|\\\"()\[\]]|\.\.|\b(sth|sb|smb|smth|etw|jdn|jdm|jds|coś|kogoś|qc|qn)\b", re.I)

# Infinitive endings, for words that may also be nouns (Turkish ekmek, Spanish lugar).
INFINITIVE = {"es": r"(ar|er|ir)$", "pt": r"(ar|er|ir)$", "it": r"(are|ere|ire)$",
              "fr": r"(er|ir|re)$", "tr": r"(mak|mek)$"}

GERMAN_GENDER = {"masc": "m", "fem": "f", "neut": "n", "m": "m", "f": "f", "n": "n"}


def word_class_name(cls, gender):
    return f"substantiv ({gender})" if cls == "substantiv" and gender else cls


def target_class_agrees(lang, cls, word, sense_class):
    """Whether a foreign word can be of the Norwegian headword's class."""
    if sense_class and sense_class != cls and not (
            {sense_class, cls} <= {"konjunksjon", "subjunksjon"}):
        return False
    capital = word[:1].isupper()
    if lang == "de":
        if (cls == "substantiv") != capital:
            return False
    elif capital:
        # Names and nationality words; the headwords here are lower case.
        return False
    if lang == "ar" and cls != "substantiv" and word.startswith("ال"):
        # The article marks a noun.
        return False
    if lang == "ar" and cls == "verb" and (" " in word or word.startswith("م") or word.endswith("ة")):
        # A verb form is one word; mīm begins participles and nouns, tāʼ marbūṭa ends nouns.
        return False
    if cls == "verb" and lang in VERB_ENDING:
        if not re.search(VERB_ENDING[lang], word):
            return False
    elif lang in VERB_ONLY_ENDING and cls in ("substantiv", "adjektiv", "adverb"):
        if re.search(VERB_ONLY_ENDING[lang], word):
            return False
    return True


def clean_translation(lang, text):
    """The translation as stored, or "" when it is not a plain word or short phrase."""
    text = re.sub(r"\s+", " ", text).strip(" .,;:!?-")
    if lang == "de":
        text = re.sub(r"^(der|die|das) ", "", text)
    if lang in ("en", "de", "es", "fr", "it", "pt", "pl", "lt", "tr"):
        text = re.sub(r"^to ", "", text)
    if not text or len(text) > 40 or len(text.split()) > 3 or JUNK.search(text):
        return ""
    if text[:1] in "-'(":
        return ""
    script = NON_LATIN.get(lang)
    if script:
        if translit.has_letters_of(text, "LATIN") or not translit.has_letters_of(text, script):
            return ""
    elif not translit.has_letters_of(text, "LATIN") or translit.has_letters_of(text, "CYRILLIC") \
            or translit.has_letters_of(text, "ARABIC"):
        return ""
    return text


class Reverse:
    """A <language>-English dictionary as a lookup: foreign word -> English words in order."""

    def __init__(self, entries):
        # Foreign word -> English word -> its best place in one entry of the word (some
        # dictionaries give a word many entries, one per sense).
        self.map = defaultdict(dict)
        for e in entries:
            key = e.head.lower()
            for place, w in enumerate(e.words()):
                english = re.sub(r"^to ", "", w.text.lower()).strip()
                if place < self.map[key].get(english, place + 1):
                    self.map[key][english] = place
        self.classes = defaultdict(set)
        for e in entries:
            if e.pos:
                self.classes[e.head.lower()].add(e.pos)
            for sense_class, _ in e.senses:
                if sense_class:
                    self.classes[e.head.lower()].add(sense_class)
        self.ipa = {}
        self.head_tags = {}
        for e in entries:
            if e.ipa and e.head not in self.ipa:
                self.ipa[e.head] = e.ipa
            if e.tags and e.head not in self.head_tags:
                self.head_tags[e.head] = e.tags

    def position(self, foreign, english):
        return self.map.get(foreign.lower(), {}).get(english)


def norwegian_index(entries):
    """Norwegian word -> [(entry, position of the word in the entry's translations)]."""
    out = defaultdict(list)
    for e in entries:
        for pos, w in enumerate(e.words()):
            out[w.text].append((e, pos))
    return out


def first_sense_word(entry, cls, lang):
    """The first translation of the entry's first sense of the class: (word, tags) or None."""
    for sense_class, words in entry.senses:
        if sense_class and sense_class != cls:
            continue
        for w in words:
            text = clean_translation(lang, w.text)
            if text:
                return text, w.tags, sense_class
        return None
    return None


def english_key(lang, head):
    """English headwords match as written ("Pole" is not "pole"), except in the English-Arabic
    dictionary, which capitalises every headword."""
    return head.lower() if lang == "ar" else head


def english_classes(entries):
    """English word -> its classes in the English-Norwegian dictionary, first listed first."""
    out = defaultdict(list)
    for e in entries:
        if e.pos not in out[e.head]:
            out[e.head].append(e.pos)
    return out


def pivot_candidates(lang, head, cls, english_of, targets, reverse, stats, classes=None):
    """Kept (translation, word class tags, English word, rank) for one headword."""
    kept = []
    for e, pos in english_of.get(head, []):
        found = []
        for t in targets.get(english_key(lang, e.head), []):
            eclass = e.pos
            hit = first_sense_word(t, eclass or cls, lang)
            if hit:
                found.append((t, hit))
        if not found:
            continue
        stats["kandidater"] += len(found)
        if lang == "ar" and e.head[:1].isupper():
            # "Pole" and "pole" are one headword there.
            stats["forkastet: flere oversettelser av det engelske ordet"] += len(found)
            continue
        if e.pos != cls:
            stats["forkastet: ordklassen til det engelske ordet"] += len(found)
            continue
        # Among the first two senses, as one of the first two words of that sense.
        leading = {w.text for _, words in e.senses[:2] for w in words[:2]}
        if pos >= FIRST_WORDS + 1 or head not in leading:
            stats["forkastet: engelsk ord med annen hovedbetydning"] += len(found)
            continue
        agreeing = []
        for t, (text, tags, sense_class) in found:
            tag_class = dictd.class_of_tags(tags) if lang != "de" else ""
            known = sense_class or t.pos or tag_class
            if not target_class_agrees(lang, cls, text, known):
                stats["forkastet: ordklassen til oversettelsen"] += 1
                continue
            # An English word of several classes whose translation is not marked with one:
            # only its first class is trusted (the dictionaries list the main use first).
            several = classes and len(classes.get(e.head, [])) > 1
            if not known and several and classes[e.head][0] != cls:
                stats["forkastet: engelsk ord av flere ordklasser"] += 1
                continue
            # ... and a noun or adjective must not be given the verb of such a word.
            if not known and several and cls != "verb" and lang in INFINITIVE and \
                    re.search(INFINITIVE[lang], text):
                stats["forkastet: engelsk ord av flere ordklasser"] += 1
                continue
            if reverse is not None and reverse.classes.get(text.lower()) and \
                    cls not in reverse.classes[text.lower()]:
                stats["forkastet: ordklassen til oversettelsen"] += 1
                continue
            agreeing.append((t, text, tags))
        if reverse is not None:
            # How many of the English word's entries name the word at all: the plain word
            # recurs across the entries of its senses, a slang or trade word stands in one.
            votes = defaultdict(int)
            for t in targets.get(english_key(lang, e.head), []):
                for w in {clean_translation(lang, w.text) for w in t.words()}:
                    votes[w] += 1
            best = None
            for t, text, tags in agreeing:
                back = reverse.position(text, e.head.lower())
                if back is None or back >= BACK_WORDS.get(lang, 3):
                    stats["forkastet: fører ikke tilbake til det engelske ordet"] += 1
                    continue
                # The most named word, the closest back-translation, a sense of one word
                # before a list of slang synonyms, then the shorter word (not a compound).
                key = (-votes[text], back, len(t.senses[0][1]), len(text))
                if best is None or key < best[0]:
                    best = (key, text, tags)
            if best:
                stats["beholdt"] += 1
                kept.append((best[1], best[2], e.head, (pos, best[0][2])))
        else:
            distinct = {text for _, text, _ in agreeing}
            if len(distinct) > 1:
                stats["forkastet: flere oversettelser av det engelske ordet"] += len(agreeing)
                continue
            if agreeing:
                stats["beholdt"] += 1
                kept.append((agreeing[0][1], agreeing[0][2], e.head, (pos, 0)))
    kept.sort(key=lambda k: k[3])
    return kept


def direct_candidates(lang, head, cls, nor_of, stats):
    kept = []
    for t, pos in nor_of.get(head, []):
        text = clean_translation(lang, t.head)
        if not text:
            continue
        stats["kandidater"] += 1
        if t.pos != cls and not (t.pos == "" and cls != "substantiv"):
            stats["forkastet: ordklassen"] += 1
            continue
        if pos >= FIRST_WORDS - 1:
            stats["forkastet: ordet betyr først noe annet"] += 1
            continue
        if not target_class_agrees(lang, cls, text, ""):
            stats["forkastet: ordklassen til oversettelsen"] += 1
            continue
        stats["beholdt"] += 1
        kept.append((text, (), "", (pos, 0)))
    kept.sort(key=lambda k: k[3])
    return kept


def final_form(lang, cls, text, reverse):
    """The stored translation and its pronunciation aid. Arabic nouns lose the article that
    the English-Arabic dictionary writes on most of them."""
    if lang == "ru":
        # Stress marks are a reading aid of some entries only; store the plain word.
        text = unicodedata.normalize("NFC", unicodedata.normalize("NFD", text).replace("\u0301", ""))
        return text, translit.romanise_cyrillic(text)
    if lang != "ar":
        return text, ""
    # Presentation forms (the lam-alif ligature) are display shapes, not letters.
    text = unicodedata.normalize("NFKC", text)
    ipa = reverse.ipa.get(text, "") if reverse else ""
    if cls == "substantiv" and ipa:
        text, ipa = translit.strip_arabic_article(text, ipa)
    # Arabic script leaves the short vowels out, so only a vocalised pronunciation makes an
    # aid; a row without one shows none rather than a row of consonants.
    aid = translit.ipa_to_norwegian(ipa) if ipa else ""
    return text, aid if translit.is_vocalised_arabic_aid(aid) else ""


def middle_candidates(lang, cls, middle_words, foreign, stats):
    """Translations through a middle language: its words for the headword (from the written
    German or French list, or from the Swedish- or Finnish-Norwegian dictionary), each
    translated by the first sense of its own class in the dictionary from that language."""
    kept = []
    for place, word in enumerate(middle_words):
        for e in foreign.get(word, []):
            hit = first_sense_word(e, cls, lang)
            if not hit:
                continue
            stats["kandidater"] += 1
            text, tags, sense_class = hit
            if e.pos and e.pos != cls or not target_class_agrees(lang, cls, text, sense_class):
                stats["forkastet: ordklassen til oversettelsen"] += 1
                continue
            stats["beholdt"] += 1
            kept.append((text, tags, word, (place, 0)))
            break
    return kept


def back_to_norwegian(lang, text, head, cls, reverse, english_heads, avoid):
    """The English word through which a foreign word leads back to the headword: one of its
    first English senses in the language's dictionary into English, other than the English
    words in `avoid` (the ones the English pivot went through, which would only repeat it),
    whose English-Norwegian entry of the same class gives the headword first. English words
    of many senses ("really", "remove", "jam") would confirm almost anything otherwise."""
    if reverse is None:
        return None
    for english, place in sorted(reverse.map.get(text.lower(), {}).items(), key=lambda kv: kv[1]):
        if place >= BACK_WORDS.get(lang, 2) or english in avoid:
            continue
        for e in english_heads.get(english, []):
            if e.pos == cls and e.words()[0].text == head:
                return english
    return None


def comparable(lang, text):
    """Two sources give the same word when their spellings agree up to case and, in Russian,
    the stress marks some entries carry."""
    if lang == "ru":
        text = unicodedata.normalize("NFD", text).replace("\u0301", "")
    return unicodedata.normalize("NFC", text).casefold()


def agreeing(lang, candidates):
    """The translations that two independent sources give. `candidates` maps a source name to
    its kept (translation, tags, via word, rank) in its own order; the result lists
    (translation, tags, {source: via word}) by the number of sources, then by the best rank."""
    found = {}
    for order, (source, kept) in enumerate(candidates.items()):
        for text, tags, via, rank in kept:
            key = comparable(lang, text)
            slot = found.setdefault(key, {"text": text, "tags": tuple(tags), "via": {}, "rank": (9, 9, 9)})
            slot["via"].setdefault(source, via)
            slot["tags"] = slot["tags"] or tuple(tags)
            slot["rank"] = min(slot["rank"], (rank[0], order, rank[1]))
    both = [s for s in found.values() if len(s["via"]) >= 2]
    both.sort(key=lambda s: (-len(s["via"]), s["rank"]))
    return [(s["text"], s["tags"], s["via"]) for s in both]


def german_gender(text, tags, reverse):
    """m, f or n of a German noun: the German-English dictionary's head tags, else the tags the
    English-German dictionary gives the word; "" when neither says."""
    for tag_list in (reverse.head_tags.get(text, ()) if reverse else (), tags):
        for tag in tag_list:
            for part in tag.split(","):
                if part.strip() in GERMAN_GENDER:
                    return GERMAN_GENDER[part.strip()]
    return ""


def unglue(word, known):
    """A dictionary that lost the spaces of its phrases ("emtodootempo"): the word split into
    the fewest known words ("em todo o tempo"), or "" when no split, or more than one, has the
    fewest. A known word stays as it is."""
    # U+2010, the hyphen these dictionaries write, is the ordinary one elsewhere.
    word = word.replace("\u2010", "-")
    if " " in word or word.lower() in known:
        return word
    lower = word.lower()
    n = len(lower)
    # best[i]: (pieces, number of ways with that many pieces, one split) for lower[:i]
    best = [None] * (n + 1)
    best[0] = (0, 1, [])
    for i in range(1, n + 1):
        for j in range(max(0, i - 20), i):
            piece = lower[j:i]
            if best[j] is None or piece not in known or (len(piece) == 1 and piece not in ONE_LETTER_WORDS):
                continue
            pieces, ways, split = best[j][0] + 1, best[j][1], best[j][2] + [word[j:i]]
            if best[i] is None or pieces < best[i][0]:
                best[i] = (pieces, ways, split)
            elif pieces == best[i][0]:
                best[i] = (pieces, best[i][1] + ways, best[i][2])
    if best[n] is None or best[n][0] < 2 or best[n][1] > 1:
        return ""
    return " ".join(best[n][2])


def written_rows(content):
    """(source_word, target_lang, translation) of the written translations."""
    rows = set()
    path = os.path.join(content, "bilingual.tsv")
    folder = os.path.join(content, "bilingual")
    files = [(path, None)] + [(os.path.join(folder, f), f[:-4]) for f in sorted(os.listdir(folder))
                              if f.endswith(".tsv")]
    for file, lang in files:
        if not os.path.exists(file):
            continue
        header = None
        with open(file, encoding="utf-8") as fh:
            for line in fh:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                cells = line.split("\t")
                if header is None:
                    header = cells
                    continue
                row = dict(zip(header, cells))
                rows.add((row.get("source_word", ""), lang or row.get("target_lang", ""),
                          row.get("translation", ""), row.get("word_class", "")))
    return rows


def load(dictd_dir, name, wanted=None):
    return dictd.load(os.path.join(dictd_dir, f"freedict-{name}.dict.dz"),
                      os.path.join(dictd_dir, f"freedict-{name}.index"), wanted)


def middle_index(dictd_dir, name):
    """Norwegian word -> [(entry, place)] of a <language>-Norwegian dictionary."""
    return norwegian_index(load(dictd_dir, name))


def glued_words_mended(entries, known, stats):
    """The entries of a dictionary that lost the spaces of its phrases, with each such word
    split again into known words, or dropped where that is not sure."""
    for e in entries:
        for _, words in e.senses:
            for w in words:
                fixed = unglue(w.text, known)
                if fixed != w.text:
                    stats["mellomrom satt inn" if fixed else "forkastet: sammenskrevet uttrykk"] += 1
                w.text = fixed or "0"  # "0" is junk to clean_translation: the word is dropped
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--db", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--dictd", default="/usr/share/dictd")
    ap.add_argument("--report", required=True)
    args = ap.parse_args()

    db = sqlite3.connect(args.db)
    # Every Norwegian side is a headword of the lexicon (a reflexive verb counts by its verb);
    # the English-Norwegian dictionary also gives phrases, names and English glosses there.
    removed = db.execute(
        "DELETE FROM bilingual_entries WHERE source_lang = 'no' AND NOT EXISTS "
        "(SELECT 1 FROM lemmata l WHERE l.word = bilingual_entries.source_word) AND NOT ("
        "source_word LIKE '% seg' AND EXISTS (SELECT 1 FROM lemmata l WHERE l.word_class = 'verb' "
        "AND l.word || ' seg' = bilingual_entries.source_word))").rowcount
    heads = db.execute(
        "SELECT word, word_class, min(frequency_rank) FROM lemmata WHERE language = 'nob' "
        f"AND word_class IN ({','.join('?' * len(CLASSES))}) AND frequency_rank <= ? "
        "GROUP BY word, word_class ORDER BY min(frequency_rank), word",
        (*CLASSES, RANK_LIMIT)).fetchall()
    genders = {(w, c): g for w, c, g in db.execute(
        "SELECT word, word_class, gender FROM lemmata WHERE language = 'nob' AND gender IS NOT NULL "
        "ORDER BY frequency_rank DESC")}
    existing = {(s, t, tr) for s, t, tr in db.execute(
        "SELECT source_word, target_lang, translation FROM bilingual_entries WHERE source_lang = 'no'")}
    written_full = written_rows(args.content)
    written = {(s, t, tr) for s, t, tr, _ in written_full}
    has_written = {(s, t) for s, t, _ in written}

    eng_nor = load(args.dictd, "eng-nor")
    english_of = norwegian_index(eng_nor)
    english_heads = defaultdict(list)
    for e in eng_nor:
        english_heads[e.head.lower()].append(e)
    classes = english_classes(eng_nor)
    head_words = {h for h, _, _ in heads}
    wanted_english = {e.head.lower() for h in head_words for e, _ in english_of.get(h, [])}
    new_rows = []  # (rank order, language order, row dict)
    report = []
    # The Swedish and Finnish words of each headword, the same for every target language.
    middle_words = {}
    for middle, (label, _) in MIDDLE.items():
        index = middle_index(args.dictd, f"{middle}-nor")
        st = defaultdict(int)
        words = defaultdict(list)
        for h, c, _ in heads:
            for w, _, _, _ in direct_candidates(middle, h, c, index, st):
                words[(h, c)].append(w)
        middle_words[middle] = words
        report.append(("alle", f"{label} fra norsk", dict(st)))
    for lang in MACHINE_LANGUAGES:
        iso = ISO3[lang]
        stats = defaultdict(lambda: defaultdict(int))
        # Each source: its name in the report, the dictionaries it reads, and per headword the
        # words of the middle language (none for the English pivot and a direct dictionary).
        middle_of, foreign_of, dictionaries = {}, {}, {}
        if lang in WRITTEN_PIVOT:
            via_lang, name = WRITTEN_PIVOT[lang]
            source = f"skrevet {LANGUAGE_NAMES[via_lang]}"
            words = defaultdict(list)
            for s_, t_, tr_, wc_ in sorted(written_full):
                if t_ == via_lang:
                    base = "verb" if wc_.startswith("verb") else wc_.split(" (")[0]
                    words[(s_, base)].append(tr_)
            middle_of[source] = words
            dictionaries[source] = (name, f"skrevet {via_lang}.tsv + freedict-{name}")
        for middle, (label, into) in MIDDLE.items():
            if lang in into:
                middle_of[label] = middle_words[middle]
                dictionaries[label] = (into[lang], f"freedict-{middle}-nor + freedict-{into[lang]}")
        known = set()
        if any(name in GLUED for name, _ in dictionaries.values()):
            # The words the language's other dictionaries write, to split glued phrases into.
            for e in load(args.dictd, f"eng-{iso}"):
                known.update(w.text.lower() for w in e.words() if " " not in w.text)
            for e in load(args.dictd, f"{iso}-eng"):
                known.add(e.head.lower())
        for source, (name, _) in dictionaries.items():
            wanted = {w.lower() for ws in middle_of[source].values() for w in ws}
            entries = load(args.dictd, name, wanted)
            if name in GLUED:
                entries = glued_words_mended(entries, known, stats[source])
            foreign = defaultdict(list)
            for e in entries:
                foreign[e.head].append(e)
            foreign_of[source] = foreign
        nor_of = {}
        if lang in DIRECT:
            nor_of = norwegian_index(load(args.dictd, f"{iso}-nor"))
        targets = defaultdict(list)
        for t in load(args.dictd, f"eng-{iso}", wanted_english):
            targets[english_key(lang, t.head)].append(t)
        reverse = None
        rev_name = f"{iso}-eng"
        if os.path.exists(os.path.join(args.dictd, f"freedict-{rev_name}.index")):
            wanted_foreign = set()
            for entries in list(targets.values()) + [e for f in foreign_of.values() for e in f.values()]:
                for t in entries:
                    for _, words in t.senses:
                        for w in words:
                            c = clean_translation(lang, w.text)
                            if c:
                                wanted_foreign.add(c.lower())
            for entries in nor_of.values():
                for t, _ in entries:
                    wanted_foreign.add(t.head.lower())
            reverse = Reverse(load(args.dictd, rev_name, wanted_foreign))
        kept_by = defaultdict(int)
        for rank_no, (head, cls, _) in enumerate(heads):
            if (head, lang) in has_written or cls not in MACHINE_CLASSES:
                continue
            if lang == "ar" and cls == "verb":
                # The English-Arabic dictionary gives verbs as imperatives, not in the form
                # dictionaries cite (the past tense, third person masculine singular).
                stats["engelsk"]["forkastet: arabisk verb i bydeform"] += 1
                continue
            found = {}
            found["engelsk"] = pivot_candidates(lang, head, cls, english_of, targets, reverse,
                                                stats["engelsk"], classes)
            if lang in DIRECT:
                found["direkte"] = direct_candidates(lang, head, cls, nor_of, stats["direkte"])
            for source in middle_of:
                found[source] = middle_candidates(lang, cls, middle_of[source].get((head, cls), []),
                                                  foreign_of[source], stats[source])
            if reverse is not None:
                # Every word a source gives is also tried back into Norwegian through
                # another English word than the pivot's.
                back = []
                seen = set()
                for kept in found.values():
                    for text, tags, _, rank in kept:
                        if text in seen:
                            continue
                        seen.add(text)
                        avoid = {k[2].lower() for k in found["engelsk"] if k[0] == text}
                        english = back_to_norwegian(lang, text, head, cls, reverse, english_heads, avoid)
                        if english:
                            back.append((text, tags, english, rank))
                found["tilbake via engelsk"] = back
            chosen = agreeing(lang, found)
            if not chosen and any(found.values()):
                stats["enighet"]["forkastet: bare én kilde gir ordet"] += 1
            taken = set()
            for text, tags, via in chosen:
                if len(taken) == PER_HEADWORD:
                    break
                text, tl = final_form(lang, cls, text, reverse)
                if text in taken or (head, lang, text) in existing:
                    continue
                note = ""
                if lang == "de" and cls == "substantiv":
                    # The page draws the German noun table from the gender its note names.
                    g = german_gender(text, tags, reverse)
                    if not g:
                        stats["enighet"]["forkastet: tysk kjønn ukjent"] += 1
                        continue
                    note = GERMAN_NOTE[g].format(text)
                taken.add(text)
                existing.add((head, lang, text))
                names = sorted(via, key=SOURCE_ORDER.index)
                kept_by[" + ".join(names)] += 1
                new_rows.append((rank_no, FOREIGN_LANGUAGES.index(lang), {
                    "source_word": head, "target_lang": lang, "translation": text,
                    "transliteration": tl, "word_class": word_class_name(cls, genders.get((head, cls))),
                    "usage_note": note,
                    "source": "; ".join(source_dictionaries(lang, n, dictionaries) for n in names),
                    "via": "; ".join(f"{n}: {via[n]}" for n in names if via[n])}))
        for name in SOURCE_ORDER + ["enighet"]:
            if name in stats and stats[name]:
                report.append((lang, name, dict(stats[name])))
        for rule, count in sorted(kept_by.items(), key=lambda kv: -kv[1]):
            report.append((lang, "rader: " + rule, {"beholdt": count}))

    new_rows.sort(key=lambda r: (r[0], r[1]))
    next_id = (db.execute("SELECT max(id) FROM bilingual_entries").fetchone()[0] or 0) + 1
    db.execute("DROP TABLE IF EXISTS bilingual_entry_sources")
    db.execute("CREATE TABLE bilingual_entry_sources (entry_id INTEGER PRIMARY KEY, "
               "source TEXT NOT NULL, via TEXT)")
    for entry_id, s, t, tr in db.execute(
            "SELECT id, source_word, target_lang, translation FROM bilingual_entries").fetchall():
        src = "skrevet i prosjektet" if (s, t, tr) in written else "freedict-eng-nor"
        db.execute("INSERT INTO bilingual_entry_sources VALUES (?, ?, NULL)", (entry_id, src))
    for _, _, r in new_rows:
        db.execute(
            "INSERT INTO bilingual_entries (id, source_word, source_lang, target_lang, translation, "
            "transliteration, word_class, usage_note) VALUES (?, ?, 'no', ?, ?, ?, ?, ?)",
            (next_id, r["source_word"], r["target_lang"], r["translation"],
             r["transliteration"] or None, r["word_class"], r["usage_note"] or None))
        db.execute("INSERT INTO bilingual_entry_sources VALUES (?, ?, ?)",
                   (next_id, r["source"], r["via"] or None))
        next_id += 1
    db.commit()
    db.execute("ANALYZE")
    db.close()

    with open(args.report, "w", encoding="utf-8") as fh:
        fh.write(f"# fjernet fordi den norske siden ikke er et oppslagsord: {removed}\n")
        fh.write("språk\tkilde\tkandidater\tbeholdt\tforkastet etter regel\n")
        for lang, name, st in report:
            dropped = ", ".join(f"{k[len('forkastet: '):]} {v}" for k, v in sorted(st.items())
                                if k.startswith("forkastet"))
            other = ", ".join(f"{k} {v}" for k, v in sorted(st.items())
                              if k not in ("kandidater", "beholdt") and not k.startswith("forkastet"))
            fh.write(f"{lang}\t{name}\t{st.get('kandidater', '')}\t{st.get('beholdt', '')}\t{dropped}"
                     f"{'; ' + other if other else ''}\n")
    per_lang = defaultdict(int)
    for _, _, r in new_rows:
        per_lang[r["target_lang"]] += 1
    sys.stderr.write("  ordbokslagde oversettelser (to kilder er enige): " +
                     ", ".join(f"{k} {v}" for k, v in sorted(per_lang.items())) + "\n")
    return 0


def source_dictionaries(lang, name, dictionaries):
    """The dictionaries behind one source of a machine-made row, for the side table."""
    iso = ISO3[lang]
    if name == "engelsk":
        return f"freedict-eng-nor + freedict-eng-{iso}"
    if name == "direkte":
        return f"freedict-{iso}-nor"
    if name == "tilbake via engelsk":
        return f"freedict-{iso}-eng + freedict-eng-nor"
    return dictionaries[name][1]


if __name__ == "__main__":
    sys.exit(main())
