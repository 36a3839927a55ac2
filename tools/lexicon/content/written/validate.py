#!/usr/bin/env python3
"""Check the written dictionary files in this folder.

Usage: validate.py [--apertium] [FILE ...]   (default: every *.tsv here)

Checks: header, seven columns, word class and gender from the fixed sets,
gender only on nouns, no empty word or definition, at most three senses,
one to three examples, no "•" outside the note, note parts in order
(Uttale, Opprinnelse, tips), "Dobbel x" tips that match their word,
no duplicate word + class across all files.
With --apertium, also compares noun genders and word classes with the
Bokmål analyser of apertium-nno-nob (lt-proc) and prints disagreements as
warnings; these need a human look, they are not errors.
"""
import glob
import os
import re
import subprocess
import sys

HEADER = ["word", "word_class", "gender", "definition", "examples",
          "synonyms", "dyslexia_note"]
CLASSES = {"substantiv", "verb", "adjektiv", "adverb", "pronomen",
           "preposisjon", "konjunksjon", "subjunksjon", "determinativ",
           "interjeksjon", "tallord", "infinitivsmerke"}
GENDERS = {"m", "f", "n"}
SEP = " | "
ANALYSER = "/usr/share/apertium/apertium-nno-nob/nob-nno.automorf.bin"


def check_tip(part):
    """A "Dobbel x" tip must name a letter that is doubled in a quoted word."""
    quoted = [q.lower() for q in re.findall(r"«([^»]+)»", part)]
    if not quoted:
        return []
    return [f"tip claims double {x!r}, not in {quoted}"
            for x in re.findall(r"[Dd]obbel ([a-zæøå])\b", part)
            if not any(x * 2 in q for q in quoted)]


def check_note(note):
    problems = []
    parts = [p.strip() for p in note.split("•")]
    for p in parts:
        problems.extend(check_tip(p))
    if any(not p for p in parts):
        problems.append("empty part in note")
    if note != " • ".join(parts):
        problems.append("note parts must be joined with ' • '")
    order = []
    for p in parts:
        if p.startswith("Uttale:"):
            if not (p.startswith("Uttale: [") and p.endswith("]")):
                problems.append("pronunciation part must be 'Uttale: [...]'")
            order.append(0)
        elif p.startswith("Opprinnelse:"):
            order.append(1)
        else:
            order.append(2)
    if order != sorted(order):
        problems.append("note parts out of order (Uttale, Opprinnelse, tips)")
    return problems


def check_file(path, seen, header=HEADER):
    errors = []
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != header:
        errors.append(f"{path}:1: bad header")
        return errors, rows
    for n, line in enumerate(lines[1:], start=2):
        where = f"{path}:{n}"
        cols = line.split("\t")
        if len(cols) != len(header):
            errors.append(f"{where}: {len(cols)} columns, expected {len(header)}")
            continue
        word, wclass, gender, definition, examples, synonyms, note = cols[:7]
        if len(header) > len(HEADER) and not cols[7]:
            errors.append(f"{where}: no Bokmål headword")
        if any(c != c.strip() for c in cols):
            errors.append(f"{where}: leading or trailing space in a column")
        if not word:
            errors.append(f"{where}: empty word")
        if wclass not in CLASSES:
            errors.append(f"{where}: unknown word class {wclass!r}")
        if wclass == "substantiv":
            if gender not in GENDERS:
                errors.append(f"{where}: noun without gender m/f/n")
        elif gender:
            errors.append(f"{where}: gender on a {wclass}")
        senses = definition.split(SEP) if definition else []
        if not senses or any(not s.strip() for s in senses):
            errors.append(f"{where}: empty definition or sense")
        if len(senses) > 3:
            errors.append(f"{where}: more than 3 senses")
        for s in senses:
            if s[:1].isdigit() and s[1:3] in (". ", ") "):
                errors.append(f"{where}: sense carries its own number")
        ex = examples.split(SEP) if examples else []
        if not 1 <= len(ex) <= 3 or any(not e.strip() for e in ex):
            errors.append(f"{where}: need 1-3 non-empty examples")
        syn = [s.strip() for s in synonyms.split(",")] if synonyms else []
        if any(not s for s in syn):
            errors.append(f"{where}: empty synonym")
        if word in syn:
            errors.append(f"{where}: word is its own synonym")
        if any("•" in c for c in (definition, examples, synonyms)):
            errors.append(f"{where}: '•' outside the note")
        if note:
            errors.extend(f"{where}: {p}" for p in check_note(note))
        key = (word, wclass)
        if key in seen:
            errors.append(f"{where}: duplicate {word} ({wclass}), first at {seen[key]}")
        else:
            seen[key] = where
        rows.append((where, word, wclass, gender))
    return errors, rows


APERTIUM_CLASS = {"n": "substantiv", "vblex": "verb", "adj": "adjektiv",
                  "adv": "adverb", "prn": "pronomen", "pr": "preposisjon",
                  "cnjcoo": "konjunksjon", "cnjsub": "subjunksjon",
                  "det": "determinativ", "ij": "interjeksjon",
                  "num": "tallord", "cnjadv": "adverb", "inf": "infinitivsmerke"}


def apertium_warnings(rows):
    if not os.path.exists(ANALYSER):
        return ["apertium-nno-nob is not installed; skipped"]
    words = sorted({w for _, w, _, _ in rows})
    out = subprocess.run(["lt-proc", ANALYSER], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True).stdout
    info = {}
    for unit in out.split("$"):
        if "^" not in unit:
            continue
        parts = unit.split("^", 1)[1].split("/")
        surface, analyses = parts[0], parts[1:]
        classes, genders = set(), set()
        for a in analyses:
            if "<compound" in a or "<cmp>" in a:
                continue
            lemma, _, tags = a.partition("<")
            if lemma.lower() != surface.lower():
                continue
            tags = tags.rstrip(">").split("><")
            c = APERTIUM_CLASS.get(tags[0])
            if c:
                classes.add(c)
            if tags[0] == "n" and len(tags) > 1:
                genders.add({"m": "m", "f": "f", "nt": "n"}.get(tags[1], "?"))
        info[surface] = (classes, genders)
    warnings = []
    for where, word, wclass, gender in rows:
        classes, genders = info.get(word, (set(), set()))
        if not classes:
            warnings.append(f"{where}: {word}: unknown to the analyser as a headword")
            continue
        if wclass in ("substantiv", "verb", "adjektiv") and wclass not in classes:
            # the analyser files many adverbs and numerals under other
            # classes; only the open classes are worth a warning
            warnings.append(f"{where}: {word}: class {wclass}, analyser has {sorted(classes)}")
        if wclass == "substantiv" and genders:
            expect = "f" if "f" in genders else ("n" if genders == {"n"} else "m")
            if genders == {"m", "n"} or genders == {"f", "n"} or len(genders) > 2:
                expect = None
            if expect and gender != expect:
                warnings.append(f"{where}: {word}: gender {gender}, analyser has {sorted(genders)}")
    return warnings


def main(argv):
    use_apertium = "--apertium" in argv
    files = [a for a in argv if not a.startswith("--")]
    argv_files = bool(files)
    here = os.path.dirname(os.path.abspath(__file__))
    if not files:
        files = sorted(glob.glob(os.path.join(here, "*.tsv")))
        # the named words are written first; bands skip what they hold
        files.sort(key=lambda p: (not p.endswith("named_words.tsv"), p))
    seen, errors, rows = {}, [], []
    for path in files:
        e, r = check_file(path, seen)
        errors.extend(e)
        rows.extend(r)
    # The Nynorsk articles (nn/): the same rules plus the Bokmål headword column; word + class
    # is unique among them, apart from the Bokmål files.
    nn_files = [] if argv_files else sorted(glob.glob(os.path.join(here, "nn", "*.tsv")))
    nn_seen = {}
    for path in nn_files:
        e, _ = check_file(path, nn_seen, HEADER + ["bokmal"])
        errors.extend(e)
    files = files + nn_files
    for e in errors:
        print("ERROR", e)
    if use_apertium:
        for w in apertium_warnings(rows):
            print("WARN", w)
    print(f"{len(rows)} entries in {len(files)} files, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
