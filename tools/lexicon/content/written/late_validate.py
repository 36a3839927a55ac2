#!/usr/bin/env python3
"""Check the hand-written late_*.tsv lexicon files.

Usage: late_validate.py [FILE ...]   (default: every late_*.tsv beside this script)

Checks column count, word classes, genders, empty values, sense and example
counts, the note form and duplicate word + class pairs, also against the other
written files in this folder (a pair may only be written once).
Exit status 1 when any error is found.
"""
import glob
import os
import re
import sys

HEADER = ["word", "word_class", "gender", "definition", "examples", "synonyms", "dyslexia_note"]
CLASSES = {"substantiv", "verb", "adjektiv", "adverb", "pronomen", "preposisjon", "konjunksjon",
           "subjunksjon", "determinativ", "interjeksjon", "tallord"}
GENDERS = {"m", "f", "n"}
MAX_SENSES = 3
MAX_EXAMPLES = 3
MAX_ENTRIES = 500
UTTALE = re.compile(r"^Uttale: \[[^\[\]]+\]$")


def split_parts(text):
    return [p.strip() for p in text.split(" | ")]


def checked_parts(text, name, most, where, errors):
    """Split a " | " list, report empty parts or too many; return the parts."""
    parts = split_parts(text)
    if not text or any(not p for p in parts):
        errors.append(f"{where}: empty {name}")
    if len(parts) > most:
        errors.append(f"{where}: {len(parts)} {name}s (at most {most})")
    return parts


def check_row(cols, where, errors):
    word, cls, gender, definition, examples, synonyms, note = cols
    for name, value in zip(HEADER, cols):
        if value != value.strip():
            errors.append(f"{where}: {name} has spaces at the ends")
    if not word:
        errors.append(f"{where}: empty word")
    if cls not in CLASSES:
        errors.append(f"{where}: unknown word class «{cls}»")
    if cls == "substantiv":
        if gender not in GENDERS:
            errors.append(f"{where}: noun without gender m/f/n («{gender}»)")
    elif gender:
        errors.append(f"{where}: gender «{gender}» on a {cls}")
    senses = checked_parts(definition, "sense", MAX_SENSES, where, errors)
    for s in senses:
        if re.match(r"^\d+[.)]", s):
            errors.append(f"{where}: sense starts with a number: «{s}»")
    checked_parts(examples, "example", MAX_EXAMPLES, where, errors)
    if synonyms:
        syns = [s.strip() for s in synonyms.split(",")]
        if any(not s for s in syns):
            errors.append(f"{where}: empty synonym")
        if word in syns:
            errors.append(f"{where}: the word is its own synonym")
        if len(set(syns)) != len(syns):
            errors.append(f"{where}: repeated synonym")
    for name, value in zip(HEADER[:6], cols[:6]):
        if "•" in value:
            errors.append(f"{where}: «•» in column {name}")
        if "\\" in value or '"' in value and name != "examples":
            errors.append(f"{where}: stray quote or backslash in {name}")
    if note:
        parts = note.split(" • ")
        if any(not p.strip() or p != p.strip() for p in parts):
            errors.append(f"{where}: note parts must be joined with « • »")
        for i, p in enumerate(parts):
            if p.startswith("Uttale"):
                if i != 0:
                    errors.append(f"{where}: the Uttale part must come first")
                if not UTTALE.match(p):
                    errors.append(f"{where}: bad Uttale part «{p}»")
            elif p.startswith("Opprinnelse") and not p.startswith("Opprinnelse: "):
                errors.append(f"{where}: bad Opprinnelse part «{p}»")
        if parts[0].startswith("Uttale") and len(parts) == 1:
            pass
        elif not any(p[-1] in ".!?»" for p in parts if not p.startswith(("Uttale", "Opprinnelse"))):
            errors.append(f"{where}: a tip must be a sentence")


def read_file(path, errors):
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        data = f.read()
    if "\r" in data:
        errors.append(f"{path}: carriage return found")
    lines = data.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != HEADER:
        errors.append(f"{path}: bad or missing header")
        return rows
    for n, line in enumerate(lines[1:], start=2):
        where = f"{os.path.basename(path)}:{n}"
        cols = line.split("\t")
        if len(cols) != len(HEADER):
            errors.append(f"{where}: {len(cols)} columns, expected {len(HEADER)}")
            continue
        rows.append((where, cols))
    return rows


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    files = argv[1:] or sorted(glob.glob(os.path.join(here, "late_*.tsv")))
    errors = []
    seen = {}
    # The other written files of this folder: pairs there must not be repeated here.
    for other in sorted(glob.glob(os.path.join(here, "*.tsv"))):
        if os.path.basename(other).startswith("late_"):
            continue
        for where, cols in read_file(other, []):
            seen.setdefault((cols[0], cols[1]), where)
    total = 0
    for path in files:
        rows = read_file(path, errors)
        if len(rows) > MAX_ENTRIES:
            errors.append(f"{path}: {len(rows)} entries (at most {MAX_ENTRIES} a file)")
        for where, cols in rows:
            check_row(cols, where, errors)
            key = (cols[0], cols[1])
            if key in seen:
                errors.append(f"{where}: {cols[0]} ({cols[1]}) already at {seen[key]}")
            else:
                seen[key] = where
        total += len(rows)
    for e in errors:
        print(e)
    print(f"{len(files)} files, {total} entries, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
