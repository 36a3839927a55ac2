#!/usr/bin/env python3
"""Check the hand-written bilingual word lists (<code>.tsv, one per foreign language).

Usage: validate.py [FOLDER]   (default: the folder of this script)
Exits 1 and prints one line per fault when a file breaks a rule. German, Spanish and French
must be there; the files of the other languages are checked when they exist.
"""
import json
import os
import re
import sys
import unicodedata

HEADER = ["source_word", "word_class", "translation", "transliteration",
          "example_source", "example_target", "usage_note", "conjugations"]
LANGS = ("de", "es", "fr")
# The page's other foreign languages (English comes from a dictionary).
OTHER_LANGS = ("ar", "uk", "ru", "th", "tr", "pl", "so", "fa", "vi", "ku", "ti", "lt", "it", "pt")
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

GERMAN_NOTE = re.compile(
    r"^(Hankjønn: der|Hunkjønn: die|Intetkjønn: das) (\S.*?), flertall: die (\S.*)\.$")
GERMAN_CLASS = {"Hankjønn: der": "substantiv (m)", "Hunkjønn: die": "substantiv (f)",
                "Intetkjønn: das": "substantiv (n)"}
ROMANCE_NOTE = {
    # "el agua": feminine nouns with a stressed initial a take "el".
    "es": re.compile(r"^(Hankjønn: el|Hunkjønn: la|Hunkjønn: el) (\S.*?), flertall: (los|las) (\S.*)\.$"),
    "fr": re.compile(r"^(Hankjønn|Hunkjønn): (le |la |l')(\S.*?), flertall: les (\S.*)\.$"),
}
# Spanish and French nouns that are hardly used in the plural name only the singular.
SINGULAR_ONLY = {
    "es": re.compile(r"^(Hankjønn: el|Hunkjønn: la|Hunkjønn: el) (\S.*?), brukes som regel bare i entall\.$"),
    "fr": re.compile(r"^(Hankjønn|Hunkjønn): (le |la |l')(\S.*?), brukes som regel bare i entall\.$"),
}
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


def check_row(lang, cols):
    """Faults of one data row, as texts."""
    faults = check_script(lang, cols)
    src, wc, tr, tl, ex_src, ex_tgt, note, conj = cols
    for name, value in zip(HEADER, cols):
        if value != value.strip():
            faults.append(f"{name} has leading or trailing white space")
    if not src or not tr or not wc:
        faults.append("source_word, word_class and translation must not be empty")
    if bool(ex_src) != bool(ex_tgt):
        faults.append("give both examples or neither")
    if wc.startswith("substantiv"):
        if not GENDER_MARK.match(wc):
            faults.append(f"noun word class without gender: {wc!r}")
        if lang == "de":
            if not tr[:1].isupper():
                faults.append(f"German noun not capitalised: {tr!r}")
            m = GERMAN_NOTE.match(note)
            if not m:
                faults.append(f"German noun note not of the form 'Hankjønn: der X, flertall: die Y.': {note!r}")
            elif m.group(2) != tr:
                faults.append(f"German note names {m.group(2)!r}, not the translation {tr!r}")
            elif wc != GERMAN_CLASS[m.group(1)]:
                # The page takes "(n)" or "(f)" in the word class as the German gender.
                faults.append(f"German noun {tr!r} needs the word class {GERMAN_CLASS[m.group(1)]!r}")
        elif lang in ROMANCE_NOTE:
            m = ROMANCE_NOTE[lang].match(note) or SINGULAR_ONLY[lang].match(note)
            if not m:
                faults.append(f"noun note not of the form 'Hankjønn: le X, flertall: les Y.': {note!r}")
            else:
                word = m.group(3) if lang == "fr" else m.group(2)
                if word != tr:
                    faults.append(f"note names {word!r}, not the translation {tr!r}")
    if conj:
        if not is_verb(wc):
            faults.append("only verbs carry a conjugation table")
        fault = check_conjugations(conj)
        if fault:
            faults.append(fault)
    return faults


def check_file(path, lang):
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
        for fault in check_row(lang, cols):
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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    all_faults = []
    for lang in LANGS + OTHER_LANGS:
        path = os.path.join(folder, f"{lang}.tsv")
        if lang in OTHER_LANGS and not os.path.exists(path):
            continue
        faults, rows, tables, late = check_file(path, lang)
        all_faults += faults
        print(f"{lang}: {rows} rows, {tables} with a conjugation table "
              f"({tables - late} within the first {SEARCHABLE_ROWS} rows)")
    for fault in all_faults:
        print(fault)
    return 1 if all_faults else 0


if __name__ == "__main__":
    sys.exit(main())
