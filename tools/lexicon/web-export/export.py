#!/usr/bin/env python3
"""Exports the page's embedded lexicon from the built lexicon database.

The page carries a small dictionary of its own (used in a plain browser and whenever the
native lexicon does not answer). It is cut from resources/lumora_seed.db, so the written
content under tools/lexicon/content/ feeds the program and the page alike:

- rich entries: the most frequent written headwords that have examples, synonyms and a note,
  with every field;
- compact rows: every other written headword, as ten-value rows with one example;
- bilingual records: the first records (the most frequent headwords) of each language the
  written bilingual content covers, and the English records of the headwords it translates;
- the source list of resources/lexicon/SOURCES.md, for the page's credits;
- the lexicon's own figures (headwords, inflected forms, languages with translations), for the
  about panel, so it states this build's numbers.

Usage: export.py [--db PATH] [--out DIR] [--if-stale]
"""

import argparse
import json
import os
import re
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
CONTENT = os.path.join(ROOT, "tools", "lexicon", "content")
SOURCES_MD = os.path.join(ROOT, "resources", "lexicon", "SOURCES.md")
DEFAULT_DB = os.path.join(ROOT, "resources", "lumora_seed.db")
DEFAULT_OUT = os.path.join(ROOT, "web", "src", "engine", "data")
OUTPUTS = ("lexicon.json", "bilingual.json", "sources.json", "figures.json")

RICH_NOB = 150
RICH_MAX_EXAMPLES = 6
RICH_MAX_SYNONYMS = 8
COMPACT_MAX_INFLECTIONS = 5
ENGLISH_PER_WORD = 2
# Bilingual records kept per language with written content, for the page.
ROWS_PER_LANGUAGE = 500

# The page's foreign languages (its language table); other target languages are not shipped.
FOREIGN_CODES = ("en", "de", "es", "fr", "ar", "uk", "ru", "th", "tr", "pl", "so", "fa", "vi",
                 "ku", "ti", "lt", "it", "pt")


def norm_word(word):
    """The headword with æ, ø, å written ae, o, a; case is kept."""
    return word.replace("æ", "ae").replace("ø", "o").replace("å", "a")


def _plain_key(t):
    """The engine's plain key of a lower-case text (initial cluster, vowel folding, runs)."""
    if t.startswith("skj"):
        t = "SJ" + t[3:]
    elif t.startswith("sj"):
        t = "SJ" + t[2:]
    elif t.startswith("kj"):
        t = "XJ" + t[2:]
    elif t[:2] in ("kø", "ky", "ki"):
        t = "X" + t[1:]
    t = t.replace("æ", "e").replace("ø", "o").replace("å", "o").replace("dt", "t")
    t = re.sub(r"(.)\1+", r"\1", t)
    return t.upper()


def stored_key(word):
    """The key an entry is stored with: the page engine's plain key of the lower-case word
    after hv→v / hj→j, with an initial "sk" before i or y keyed like "sj"; "og" is "O"."""
    t = word.lower()
    if t == "og":
        return "O"
    if t.startswith("hv"):
        t = "v" + t[2:]
    elif t.startswith("hj"):
        t = "j" + t[2:]
    if t.startswith("ski") or t.startswith("sky"):
        t = "sj" + t[2:]
    return _plain_key(t)


def read_tsv(path):
    """Rows of a content file as dicts (comment lines before the header skipped)."""
    with open(path, encoding="utf-8") as f:
        lines = [ln.rstrip("\n") for ln in f if not ln.startswith("#")]
    if not lines:
        return []
    header = lines[0].split("\t")
    return [dict(zip(header, ln.split("\t"))) for ln in lines[1:] if ln.strip()]


def _first_sense(definition):
    first = re.split(r"\\n| \| ", definition)[0].strip()
    return re.sub(r"^1\. ", "", first)


def written_headwords():
    """(language, word, word_class) of every written article, in file order, with its first sense."""
    keys = []
    written = os.path.join(CONTENT, "written")
    for name in sorted(os.listdir(written)):
        if name.endswith(".tsv"):
            keys += [("nob", r["word"], r["word_class"], _first_sense(r["definition"]))
                     for r in read_tsv(os.path.join(written, name))]
    articles = os.path.join(CONTENT, "articles.tsv")
    if os.path.exists(articles):
        keys += [(r["language"], r["word"], r["word_class"], _first_sense(r["definition"]))
                 for r in read_tsv(articles)]
    seen = set()
    out = []
    for k in keys:
        if k[:3] not in seen:
            seen.add(k[:3])
            out.append(k)
    return out


def written_bilingual():
    """The target languages of the written bilingual content and the Norwegian words it translates."""
    langs = set()
    words = set()
    folder = os.path.join(CONTENT, "bilingual")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".tsv"):
                langs.add(name[:-4])
                words.update(r["source_word"] for r in read_tsv(os.path.join(folder, name)))
    listed = os.path.join(CONTENT, "bilingual.tsv")
    if os.path.exists(listed):
        for r in read_tsv(listed):
            if r.get("source_lang") == "no":
                langs.add(r["target_lang"])
                words.add(r["source_word"])
    return langs, words


def load_entries(db, keys):
    """The lexicon rows of the written headwords. A headword is found by language, word and
    class; when the builder filed it under another class, by language, word and its written
    first sense in the stored definition."""
    exact = {k[:3]: i for i, k in enumerate(keys)}
    by_word = {}
    for i, k in enumerate(keys):
        by_word.setdefault(k[:2], []).append((i, k[3]))
    found = {}
    rows = db.execute(
        "SELECT l.id, l.word, l.language, l.word_class, l.gender, l.frequency_rank, "
        "d.definition, d.examples, d.synonyms, d.dyslexia_note "
        "FROM lemmata l JOIN definitions d ON d.lemma_id = l.id ORDER BY l.id")
    for (lid, word, lang, wclass, gender, rank, definition, examples, synonyms, note) in rows:
        i = exact.get((lang, word, wclass))
        if i is None:
            i = next((j for j, sense in by_word.get((lang, word), ()) if sense and sense in definition), None)
        if i is None or i in found:
            continue
        found[i] = {
            "id": lid, "word": word, "language": lang, "word_class": wclass,
            "gender": gender if gender in ("m", "f", "n") else None,
            "frequency_rank": rank, "definition": definition,
            "examples": [e for e in json.loads(examples) if e.strip()],
            "synonyms": [s for s in json.loads(synonyms) if s.strip()],
            "dyslexia_note": (note or "").strip(),
            "order": i,
        }
    infl = {}
    ids = {e["id"] for e in found.values()}
    for lemma_id, form, tag in db.execute("SELECT lemma_id, form, tag FROM inflections ORDER BY id"):
        if lemma_id in ids:
            infl.setdefault(lemma_id, []).append([form, tag])
    entries = []
    for e in found.values():
        e["inflections"] = infl.get(e["id"], [])
        e["phonetic_key"] = stored_key(e["word"])
        if e["word"].strip() and e["phonetic_key"] and e["definition"].strip():
            entries.append(e)
    missing = len(keys) - len(found)
    return entries, missing


def rich_entry(e):
    return {
        "word": e["word"], "norm_word": norm_word(e["word"]), "phonetic_key": e["phonetic_key"],
        "language": e["language"], "word_class": e["word_class"], "gender": e["gender"],
        "frequency_rank": e["frequency_rank"], "inflections": e["inflections"],
        "definition": e["definition"], "examples": e["examples"][:RICH_MAX_EXAMPLES],
        "synonyms": e["synonyms"][:RICH_MAX_SYNONYMS], "dyslexia_note": e["dyslexia_note"],
    }


def compact_row(e):
    # A headword without forms of its own is listed as its base form, so every row has one.
    inflections = e["inflections"][:COMPACT_MAX_INFLECTIONS] or [[e["word"], "grunnform"]]
    return [e["word"], e["phonetic_key"], e["language"], e["word_class"], e["gender"] or "",
            e["frequency_rank"], e["definition"], e["dyslexia_note"], inflections,
            e["examples"][0] if e["examples"] else ""]


def split_lexicon(entries):
    by_rank = sorted(entries, key=lambda e: (e["frequency_rank"], e["order"]))
    full = [e for e in by_rank if e["examples"] and e["synonyms"] and e["dyslexia_note"] and e["inflections"]]
    rich = [e for e in full if e["language"] == "nob"][:RICH_NOB] + [e for e in full if e["language"] == "nno"]
    rich_ids = {e["id"] for e in rich}
    compact = [e for e in by_rank if e["id"] not in rich_ids]
    return rich, compact


def load_bilingual(db):
    """The page loads these in both windows, so it keeps the first ROWS_PER_LANGUAGE records of
    each language with written content (written lists come in frequency order: the words a
    pupil looks up most), and the English records of the Norwegian words those keep."""
    langs, _ = written_bilingual()
    # English keeps its own rule below (the records of the kept words), written or not.
    langs = (langs & set(FOREIGN_CODES)) - {"en"}
    kept, english_rows = [], []
    per_language = {}
    rows = db.execute(
        "SELECT id, source_word, source_lang, target_lang, translation, transliteration, word_class, "
        "example_source, example_target, usage_note, conjugations FROM bilingual_entries ORDER BY id")
    for row in rows:
        sl, tl = row[2], row[3]
        foreign = tl if sl == "no" else sl
        if foreign in langs:
            per_language[foreign] = per_language.get(foreign, 0) + 1
            if per_language[foreign] <= ROWS_PER_LANGUAGE:
                kept.append(row)
        elif foreign == "en" and sl == "no":
            english_rows.append(row)
    words = {r[1] for r in kept if r[2] == "no"}
    english = {}
    for row in english_rows:
        if row[1] in words:
            english[row[1]] = english.get(row[1], 0) + 1
            if english[row[1]] <= ENGLISH_PER_WORD:
                kept.append(row)
    kept.sort(key=lambda r: r[0])
    out = []
    for (_, sw, sl, tl, tr, translit, wclass, ex_s, ex_t, note, conj) in kept:
        rows_ = json.loads(conj) if conj else []
        out.append({
            "sourceWord": sw, "sourceLang": sl, "targetLang": tl, "translation": tr,
            "transliteration": translit or "", "wordClass": wclass or "",
            "exampleSource": ex_s or "", "exampleTarget": ex_t or "", "usageNote": note or "",
            "conjugations": [{"label": c["label"], "form": c["form"],
                              "transliteration": c.get("transliteration")} for c in rows_],
        })
    return out


def load_sources():
    """The rows of the source table: name, package, licence and what is taken."""
    out = []
    with open(SOURCES_MD, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not line.startswith("|") or len(cells) != 4 or cells[0] == "source" or set(cells[0]) <= {"-"}:
                continue
            out.append({"name": cells[0], "package": cells[1].replace("`", ""),
                        "licence": cells[2], "use": cells[3].replace("`", "")})
    return out


def load_figures(db):
    """What the whole lexicon holds: Norwegian headwords, their distinct inflected forms, and the
    foreign languages of the page that have translations. Names ("egennavn") are not Norwegian
    words, and the spellings filed only as forms of other headwords ("oppslagsord") are not
    headwords of their own, so neither is counted."""
    words = "FROM lemmata l WHERE l.language IN ('nob', 'nno') AND l.word_class NOT IN ('oppslagsord', 'egennavn')"
    headwords = db.execute("SELECT COUNT(*) " + words).fetchone()[0]
    forms = db.execute(
        "SELECT COUNT(*) FROM (SELECT DISTINCT l.language, i.form FROM inflections i "
        "JOIN lemmata l ON l.id = i.lemma_id WHERE l.language IN ('nob', 'nno') "
        "AND l.word_class NOT IN ('oppslagsord', 'egennavn'))").fetchone()[0]
    langs = {row[0] for row in db.execute(
        "SELECT DISTINCT CASE WHEN source_lang = 'no' THEN target_lang ELSE source_lang END FROM bilingual_entries")}
    return {"headwords": headwords, "inflectedForms": forms,
            "translationLanguages": len(langs & set(FOREIGN_CODES))}


def write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
    os.replace(tmp, path)


def is_stale(db_path, out):
    inputs = [db_path, os.path.abspath(__file__), SOURCES_MD]
    newest_input = max(os.path.getmtime(p) for p in inputs if os.path.exists(p))
    for name in OUTPUTS:
        p = os.path.join(out, name)
        if not os.path.exists(p) or os.path.getmtime(p) < newest_input:
            return True
    return False


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--db", default=os.environ.get("LUMORA_SEED_DB", DEFAULT_DB))
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--if-stale", action="store_true", help="do nothing when the outputs are newer than the inputs")
    args = ap.parse_args()
    if not os.path.isfile(args.db):
        print(f"Leksikonet mangler: {args.db} (bygg det først med ./scripts/build.sh)", file=sys.stderr)
        return 1
    if args.if_stale and not is_stale(args.db, args.out):
        return 0
    os.makedirs(args.out, exist_ok=True)
    db = sqlite3.connect(f"file:{args.db}?mode=ro", uri=True)
    entries, missing = load_entries(db, written_headwords())
    rich, compact = split_lexicon(entries)
    bilingual = load_bilingual(db)
    figures = load_figures(db)
    db.close()
    write_json(os.path.join(args.out, "lexicon.json"),
               {"rich": [rich_entry(e) for e in rich], "compact": [compact_row(e) for e in compact]})
    write_json(os.path.join(args.out, "bilingual.json"), bilingual)
    write_json(os.path.join(args.out, "sources.json"), load_sources())
    write_json(os.path.join(args.out, "figures.json"), figures)
    per_lang = {}
    for b in bilingual:
        pair = f"{b['sourceLang']}->{b['targetLang']}"
        per_lang[pair] = per_lang.get(pair, 0) + 1
    print(f"web-export: {len(rich)} rike oppslag, {len(compact)} kompakte rader, "
          f"{len(bilingual)} tospråklige ({', '.join(f'{k} {v}' for k, v in sorted(per_lang.items()))}); "
          f"{missing} skrevne oppslagsord finnes ikke i leksikonet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
