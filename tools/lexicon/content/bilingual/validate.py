#!/usr/bin/env python3
"""Check the hand-written bilingual word lists (<code>.tsv, one per foreign language).

Usage: validate.py [--present-only] [FOLDER]   (default: the folder of this script)
Exits 1 and prints one line per fault when a file breaks a rule. Every language of the page
must have its file (with --present-only, only the files there are checked). The noun genders
in the word class are checked against the Norwegian headwords' written articles (../written/).
The FreeDict indexes in
/usr/share/dictd, where installed, tell which words a translation that lost its spaces joins.
"""
import argparse
import json
import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bilingual"))
import dictd  # noqa: E402
import translit  # noqa: E402
from build_bilingual import unglue  # noqa: E402

HEADER = ["source_word", "word_class", "translation", "transliteration",
          "example_source", "example_target", "usage_note", "conjugations"]
# The page's foreign languages, in its order.
LANGS = ("en", "de", "es", "fr", "ar", "uk", "ru", "th", "tr", "pl", "so", "fa", "vi", "ku", "ti",
         "lt", "it", "pt")
# The script each language's words are written in; a translation holds letters of it and no
# Latin letter. Every other language is written in Latin letters.
SCRIPT = {"ar": "ARABIC", "fa": "ARABIC", "uk": "CYRILLIC", "ru": "CYRILLIC", "th": "THAI",
          "ti": "ETHIOPIC"}
# The page draws conjugation tables for these languages only.
TABLE_LANGS = ("de", "es", "fr")
WORD_CLASSES = {"substantiv (m)", "substantiv (f)", "substantiv (n)", "substantiv (m/f)", "verb",
                "verb (sterkt / uregelrett)", "adjektiv", "adverb", "pronomen", "preposisjon",
                "konjunksjon", "subjunksjon", "determinativ", "infinitivsmerke", "tallord",
                "interjeksjon"}
# Text direction marks and the presentation forms of Arabic letters: text stored in logical
# order with plain letters needs neither, and either one is a sign of text typed or copied in
# display order.
DISPLAY_ORDER = re.compile("[\u200e\u200f\u202a-\u202e\u2066-\u2069\ufb50-\ufdff\ufe70-\ufeff]")
# The builder interleaves the three files, and only the first 600 ids have
# their conjugation forms searched: rows past this point keep their table
# for display but cannot be found through it.
SEARCHABLE_ROWS = 200

# A note may go on after its first sentence ("… flertall: die Tische. Også: …").
MORE = r"(?:\s.*)?$"
GERMAN_NOTE = re.compile(
    r"^(Hankjønn: der|Hunkjønn: die|Intetkjønn: das) (?P<word>\S.*?), flertall: die (\S.*?)\." + MORE)
# German nouns without a real plural name the singular only; plural-only nouns name the plural
# (the page reads "das "/"die " and "flertall: die …" from both).
GERMAN_SINGULAR_ONLY = re.compile(
    r"^(Hankjønn: der|Hunkjønn: die|Intetkjønn: das) (?P<word>\S.*?), brukes som regel bare i entall\." + MORE)
GERMAN_PLURAL_ONLY = re.compile(r"^(Finnes bare i flertall: die) (?P<word>\S.*?)\." + MORE)
# The noun notes of the languages with articles: the gender, the singular with its article,
# the plural with its (group 1: gender and article, 2: the word). A noun hardly used in the
# plural names only the singular: "Hankjønn: l'argent, brukes som regel bare i entall."
ARTICLE_NOTE = {
    "de": GERMAN_NOTE,
    # "el agua": feminine nouns with a stressed initial a take "el".
    "es": r"(Hankjønn: el|Hunkjønn: la|Hunkjønn: el) ",
    "fr": r"(Hankjønn: le |Hunkjønn: la |Hankjønn: l'|Hunkjønn: l')",
    "it": r"(Hankjønn: il |Hankjønn: lo |Hankjønn: l'|Hunkjønn: la |Hunkjønn: l')",
    "pt": r"(Hankjønn: o |Hunkjønn: a )",
}
PLURAL_ARTICLE = {"es": "(los|las)", "fr": "les", "it": "(i|gli|le)", "pt": "(os|as)"}
ROMANCE_NOTE = {lang: re.compile(rf"^{art}(?P<word>\S.*?), flertall: {PLURAL_ARTICLE[lang]} (\S.*?)\." + MORE)
                for lang, art in ARTICLE_NOTE.items() if lang != "de"}
SINGULAR_ONLY = {lang: re.compile(rf"^{art}(?P<word>\S.*?), brukes som regel bare i entall\." + MORE)
                 for lang, art in ARTICLE_NOTE.items() if lang != "de"}
# Nouns used only in the plural ("Hunkjønn: les vacances, brukes bare i flertall.").
PLURAL_ONLY = {lang: re.compile(rf"^(Hankjønn|Hunkjønn): {PLURAL_ARTICLE[lang]} (?P<word>\S.*?), brukes bare i flertall\."
                                + MORE)
               for lang in ARTICLE_NOTE if lang != "de"}
# Portuguese plural articles follow the gender (o livro, os livros; a casa, as casas).
PORTUGUESE_PLURAL = {"Hankjønn: o ": "os", "Hunkjønn: a ": "as"}
# The languages whose nouns have a gender but no article to show it: the note begins with the
# gender ("Hunkjønn, flertall: книги.", "Hankjønn, brukes bare i flertall."). Neuter only where
# the language has one.
GENDER_NOTE = re.compile(r"^(Hankjønn|Hunkjønn|Intetkjønn)[.,:]")
GENDER_ONLY_LANGS = ("ru", "uk", "pl", "lt", "ar", "so", "ku", "ti")
NEUTER_LANGS = ("de", "ru", "uk", "pl")
# Arabic aids write every vowel ("kataba", "madrasa").
VOWELLED_AID_LANGS = ("ar",)
# The FreeDict dictionaries whose headwords are words of each language, for telling a phrase
# that lost its spaces ("emtodootempo") from a long word.
WORDS_FROM = {"en": ("eng-nor", "eng-deu", "eng-fra", "eng-spa", "eng-por", "eng-pol"),
              "de": ("deu-eng",), "es": ("spa-eng",), "fr": ("fra-eng",), "it": ("ita-eng", "ita-nor"),
              "pl": ("pol-eng", "pol-nor"), "pt": ("por-eng",), "lt": ("lit-eng",)}
# ... and the dictionaries whose translations are (the words of their entries).
TRANSLATIONS_FROM = {"es": ("eng-spa",), "fr": ("eng-fra",), "it": ("eng-ita",), "pl": ("eng-pol",),
                     "pt": ("eng-por",), "lt": ("eng-lit",)}
DICTD = "/usr/share/dictd"
GENDER_MARK = re.compile(r"^substantiv \((m|f|n|m/f)\)$")


def is_verb(word_class):
    return "verb" in word_class.replace("adverb", "")


def check_conjugations(text):
    """Return a fault text, or None when the table is well formed."""
    try:
        table = json.loads(text)
    except ValueError as err:
        return f"conjugations is not JSON ({err})"
    if not isinstance(table, list) or not 3 <= len(table) <= 5:
        return "conjugations must be an array of 3 to 5 objects"
    for item in table:
        if not isinstance(item, dict) or set(item) != {"label", "form", "transliteration"}:
            return "each conjugation needs exactly label, form and transliteration"
        if not isinstance(item["label"], str) or not item["label"].strip():
            return "conjugation label must be a non-empty text"
        if not isinstance(item["form"], str) or not item["form"].strip():
            return "conjugation form must be a non-empty text"
        if item["transliteration"] is not None and not isinstance(item["transliteration"], str):
            return "conjugation transliteration must be a text or null"
    return None


def scripts_of(text):
    """The scripts of the letters in `text` ("LATIN", "ARABIC", ...)."""
    out = set()
    for ch in text:
        if ch.isalpha():
            out.add(unicodedata.name(ch, "?").split(" ")[0])
    return out


def check_script(lang, cols):
    """Faults of script, pronunciation aid and text order."""
    faults = []
    src, wc, tr, tl, ex_src, ex_tgt, note, conj = cols
    own = SCRIPT.get(lang, "LATIN")
    for name, value in (("translation", tr), ("example_target", ex_tgt)):
        if not value:
            continue
        found = scripts_of(value)
        if own not in found:
            faults.append(f"{name} has no letter of the {own.lower()} script: {value!r}")
        if own != "LATIN" and "LATIN" in found and name == "translation":
            faults.append(f"translation has Latin letters: {value!r}")
        if own == "LATIN" and found - {"LATIN"}:
            faults.append(f"{name} mixes in another script: {value!r}")
    if own != "LATIN":
        if not tl:
            faults.append("transliteration missing (the word is in another script)")
        elif scripts_of(tl) - {"LATIN"}:
            faults.append(f"transliteration not in Latin letters: {tl!r}")
    for name, value in zip(HEADER, cols):
        if DISPLAY_ORDER.search(value):
            faults.append(f"{name} holds direction marks or presentation forms (store logical order)")
    if lang == "ar" and re.search(r"(^|\s)ة", tr + " " + ex_tgt):
        # Tāʼ marbūṭa ends a word; at the start it shows a reversed string.
        faults.append(f"Arabic text in display order: {tr!r}")
    if conj and lang not in TABLE_LANGS:
        faults.append("conjugation tables are drawn only for German, Spanish and French")
    if wc and wc not in WORD_CLASSES:
        faults.append(f"unknown word class: {wc!r}")
    return faults


def check_noun_note(lang, tr, note):
    """Faults of a noun's usage note: the target word's gender, where the language has one."""
    faults = []
    if lang in ARTICLE_NOTE:
        if lang == "de":
            m = GERMAN_NOTE.match(note) or GERMAN_SINGULAR_ONLY.match(note) or \
                GERMAN_PLURAL_ONLY.match(note)
            if not m:
                faults.append(f"German noun note not of the form 'Hankjønn: der X, flertall: die Y.': {note!r}")
        else:
            m = ROMANCE_NOTE[lang].match(note) or SINGULAR_ONLY[lang].match(note) or \
                PLURAL_ONLY[lang].match(note)
            if not m:
                faults.append(f"noun note not of the form 'Hankjønn: le X, flertall: les Y.' "
                              f"(with the language's articles): {note!r}")
            elif lang == "pt" and ROMANCE_NOTE[lang].match(note) and \
                    not note.split(", flertall: ")[1].startswith(PORTUGUESE_PLURAL[m.group(1)] + " "):
                faults.append(f"Portuguese plural article does not follow the gender: {note!r}")
        if m and m.group("word") != tr:
            faults.append(f"note names {m.group('word')!r}, not the translation {tr!r}")
    elif lang in GENDER_ONLY_LANGS and re.match(r"(Hankjønn|Hunkjønn|Intetkjønn)", note):
        m = GENDER_NOTE.match(note)
        if not m:
            faults.append(f"noun note not of the form 'Hankjønn.' or 'Hankjønn, flertall: X.': {note!r}")
        elif m.group(1) == "Intetkjønn" and lang not in NEUTER_LANGS:
            faults.append(f"the language has no neuter nouns: {note!r}")
    return faults


def norwegian_gender_fault(src, wc, genders):
    """The word class's gender against the Norwegian headword's (common or neuter: Bokmål lets
    most feminine nouns be masculine, so "(m)", "(f)" and "(m/f)" all stand for common gender)."""
    known = genders.get(src)
    if not known:
        return None
    neuter = wc == "substantiv (n)"
    if neuter and "n" not in known:
        return f"word class {wc!r}: the Norwegian noun {src!r} is not neuter (the target's gender goes in the note)"
    if not neuter and known == {"n"}:
        return f"word class {wc!r}: the Norwegian noun {src!r} is neuter, 'substantiv (n)'"
    return None


WARNING = "warning: "


def glued_fault(tr, known):
    """A translation whose word is no word of the language but splits into known words with a
    short one among them ("emtodootempo" = "em todo o tempo") has lost its spaces."""
    for token in re.findall(r"[^\W\d_]+(?:-[^\W\d_]+)*", tr):
        if len(token) < 10 or token.lower() in known:
            continue
        split = unglue(token, known)
        # A short last piece is an ending ("vergleich en"), not a lost word; a glued phrase
        # has its short words inside ("em todo o tempo").
        if split and " " in split and min(len(p) for p in split.split()[:-1]) <= 2:
            return f"{WARNING}translation looks like words without their spaces: {token!r} ({split!r}?)"
    return None


def check_row(lang, cols, genders=None, known=None):
    """Faults of one data row, as texts. `genders`: Norwegian word -> its noun genders in the
    lexicon; `known`: the words of the language its dictionaries list."""
    faults = check_script(lang, cols)
    src, wc, tr, tl, ex_src, ex_tgt, note, conj = cols
    for name, value in zip(HEADER, cols):
        if value != value.strip():
            faults.append(f"{name} has leading or trailing white space")
    if not src or not tr or not wc:
        faults.append("source_word, word_class and translation must not be empty")
    if bool(ex_src) != bool(ex_tgt):
        faults.append("give both examples or neither")
    if re.search(r"\s\s", tr):
        faults.append(f"translation with doubled white space: {tr!r}")
    if lang in VOWELLED_AID_LANGS and tl and not translit.is_vocalised_arabic_aid(tl):
        faults.append(f"pronunciation aid without its vowels: {tl!r}")
    # German glues words on purpose and its dictionary lists few of its compounds and verbs, so
    # the check would only find false faults there.
    if known and lang != "de":
        fault = glued_fault(tr, known)
        if fault:
            faults.append(fault)
    if wc.startswith("substantiv"):
        if not GENDER_MARK.match(wc):
            faults.append(f"noun word class without gender: {wc!r}")
        elif genders is not None:
            fault = norwegian_gender_fault(src, wc, genders)
            if fault:
                faults.append(fault)
        if lang == "de" and not tr[:1].isupper():
            faults.append(f"German noun not capitalised: {tr!r}")
        faults += check_noun_note(lang, tr, note)
    if conj:
        if not is_verb(wc):
            faults.append("only verbs carry a conjugation table")
        fault = check_conjugations(conj)
        if fault:
            faults.append(fault)
    return faults


def check_file(path, lang, genders=None, known=None):
    """Return (faults, number of rows, rows with a table, tables past the searchable rows)."""
    faults = []
    seen = {}
    rows = tables = late = 0
    try:
        with open(path, encoding="utf-8", newline="") as fh:
            lines = fh.read().split("\n")
    except (OSError, UnicodeDecodeError) as err:
        return [f"{path}: cannot read ({err})"], 0, 0, 0
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != HEADER:
        faults.append(f"{path}:1: header must be {' '.join(HEADER)}")
    for no, line in enumerate(lines[1:], 2):
        cols = line.split("\t")
        if len(cols) != len(HEADER):
            faults.append(f"{path}:{no}: {len(cols)} columns, expected {len(HEADER)}")
            continue
        rows += 1
        for fault in check_row(lang, cols, genders, known):
            faults.append(f"{path}:{no}: {fault}")
        key = (cols[0], cols[2])
        if key in seen:
            faults.append(f"{path}:{no}: duplicate of line {seen[key]}: {cols[0]} → {cols[2]}")
        seen[key] = no
        if cols[7]:
            tables += 1
            if rows > SEARCHABLE_ROWS:
                late += 1
    return faults, rows, tables, late


def norwegian_genders(written_folder):
    """Bokmål noun -> the genders of its written articles (a noun may have two, "en/et stopp").
    The lexicon's one gender per headword would merge homographs ("en fange" the prisoner,
    "et fang"), so nouns without a written article are not checked."""
    out = {}
    for name in sorted(os.listdir(written_folder)) if os.path.isdir(written_folder) else []:
        if not name.endswith(".tsv"):
            continue
        header = None
        with open(os.path.join(written_folder, name), encoding="utf-8") as fh:
            for line in fh:
                if not line.strip() or line.startswith("#"):
                    continue
                cells = line.rstrip("\n").split("\t")
                if header is None:
                    header = cells
                    if "gender" not in header:
                        break
                    continue
                row = dict(zip(header, cells))
                if row.get("word_class") == "substantiv" and row.get("gender"):
                    out.setdefault(row["word"], set()).add(row["gender"])
    return out


def known_words(lang):
    """The one-word headwords of the language's FreeDict dictionaries (their indexes), or None
    when none is installed."""
    words = set()
    for name in WORDS_FROM.get(lang, ()):
        path = os.path.join(DICTD, f"freedict-{name}.index")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as fh:
            for line in fh:
                head = line.split("\t", 1)[0]
                if head and " " not in head and not head.startswith("00"):
                    words.add(head.lower())
    for name in TRANSLATIONS_FROM.get(lang, ()):
        base = os.path.join(DICTD, f"freedict-{name}")
        if os.path.exists(base + ".index"):
            for e in dictd.load(base + ".dict.dz", base + ".index"):
                words.update(w.text.lower() for w in e.words() if " " not in w.text)
    return words or None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("folder", nargs="?", default=here)
    ap.add_argument("--present-only", action="store_true")
    args = ap.parse_args()
    genders = norwegian_genders(os.path.join(here, "..", "written"))
    all_faults = []
    for lang in LANGS:
        path = os.path.join(args.folder, f"{lang}.tsv")
        if args.present_only and not os.path.exists(path):
            continue
        faults, rows, tables, late = check_file(path, lang, genders, known_words(lang))
        all_faults += faults
        print(f"{lang}: {rows} rows, {tables} with a conjugation table "
              f"({tables - late} within the first {SEARCHABLE_ROWS} rows)")
    # A long word that splits into known words is only a hint of lost spaces (many real words
    # split so: "in dipendente"): shown for a reader, not a fault.
    warnings = [f for f in all_faults if WARNING in f]
    faults = [f for f in all_faults if WARNING not in f]
    for line in warnings + faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
