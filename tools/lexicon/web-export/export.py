#!/usr/bin/env python3
"""Exports the page's embedded lexicon from the built lexicon database.

The page carries a small dictionary of its own (used in a plain browser and whenever the
native lexicon does not answer). It is cut from resources/lumora_seed.db, so the written
content under tools/lexicon/content/ feeds the program and the page alike:

- rich entries: the most frequent written headwords that have examples, synonyms and a note,
  with every field (Bokmål and Nynorsk, each up to its limit);
- compact rows: every other written headword, and (when asked for) the most frequent other
  Nynorsk headwords of the lexicon until Nynorsk has its number of rows, as ten-value rows
  with one example;
- bilingual records: for each of the page's foreign languages, the written records first and
  then the lexicon's other records of the most frequent Norwegian headwords, up to the limit
  per language, and the English records of the Norwegian headwords kept;
- the source list of resources/lexicon/SOURCES.md, for the page's credits;
- the lexicon's own figures (headwords, inflected forms, languages with translations), for the
  about panel, so it states this build's numbers.

The limits are parameters (see --help); the defaults keep the data near 4 million characters
(400 records per language reach the everyday school words such as "skole").

Usage: export.py [--db PATH] [--out DIR] [--if-stale] [limits]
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

RICH_MAX_EXAMPLES = 6
RICH_MAX_SYNONYMS = 8
COMPACT_MAX_INFLECTIONS = 5
# Classes that are no headwords of their own: spellings filed as forms of others, and names.
NOT_HEADWORDS = ("oppslagsord", "egennavn")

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
    """For each language of the written bilingual content, the place of each Norwegian word it
    translates (the written lists come in frequency order: the words a pupil looks up most)."""
    order = {}

    def add(lang, word):
        places = order.setdefault(lang, {})
        places.setdefault(word, len(places))

    listed = os.path.join(CONTENT, "bilingual.tsv")
    if os.path.exists(listed):
        for r in read_tsv(listed):
            if r.get("source_lang") == "no":
                add(r["target_lang"], r["source_word"])
    folder = os.path.join(CONTENT, "bilingual")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".tsv"):
                for r in read_tsv(os.path.join(folder, name)):
                    add(name[:-4], r["source_word"])
    return order


ARTICLE_COLUMNS = ("l.id, l.word, l.language, l.word_class, l.gender, l.frequency_rank, "
                   "d.definition, d.examples, d.synonyms, d.dyslexia_note")


def _article(row, order):
    (lid, word, lang, wclass, gender, rank, definition, examples, synonyms, note) = row
    return {
        "id": lid, "word": word, "language": lang, "word_class": wclass,
        "gender": gender if gender in ("m", "f", "n") else None,
        "frequency_rank": rank, "definition": definition,
        "examples": [e for e in json.loads(examples) if e.strip()],
        "synonyms": [s for s in json.loads(synonyms) if s.strip()],
        "dyslexia_note": (note or "").strip(),
        "order": order,
    }


def load_entries(db, keys):
    """The lexicon rows of the written headwords. A headword is found by language, word and
    class; when the builder filed it under another class, by language, word and its written
    first sense in the stored definition. Answers the rows and the number not found."""
    exact = {k[:3]: i for i, k in enumerate(keys)}
    by_word = {}
    for i, k in enumerate(keys):
        by_word.setdefault(k[:2], []).append((i, k[3]))
    found = {}
    rows = db.execute(f"SELECT {ARTICLE_COLUMNS} FROM lemmata l JOIN definitions d ON d.lemma_id = l.id ORDER BY l.id")
    for row in rows:
        (_, word, lang, wclass, _, _, definition, _, _, _) = row
        i = exact.get((lang, word, wclass))
        if i is None:
            i = next((j for j, sense in by_word.get((lang, word), ()) if sense and sense in definition), None)
        if i is None or i in found:
            continue
        found[i] = _article(row, i)
    return list(found.values()), len(keys) - len(found)


# The lexicon's text for a headword it knows only the class of (the builder's kNoExplanation).
NO_EXPLANATION = "Ordet står i ordlista, men har ingen forklaring ennå."


def load_frequent(db, language, count, taken, order_from):
    """The `count` most frequent headwords of a language that `taken` (lemma ids) lacks, after
    the written ones in lexicon order; names and spellings filed as forms are no headwords. A
    headword with nothing but its class to show, or of a single letter, is left out: in the
    page's small lexicon it would only take the place of a word the pupil meant."""
    if count <= 0:
        return []
    out = []
    rows = db.execute(
        f"SELECT {ARTICLE_COLUMNS} FROM lemmata l JOIN definitions d ON d.lemma_id = l.id "
        f"WHERE l.language = ?1 AND l.word_class NOT IN ({', '.join('?' for _ in NOT_HEADWORDS)}) "
        "ORDER BY l.frequency_rank, l.id", (language, *NOT_HEADWORDS))
    for row in rows:
        if row[0] in taken or not row[1].strip() or not row[6].strip() or not stored_key(row[1]):
            continue
        if NO_EXPLANATION in row[6] or len(row[1].strip()) < 2:
            continue
        out.append(_article(row, order_from + len(out)))
        if len(out) == count:
            break
    return out


def with_forms(db, entries):
    """The entries with their inflections and stored sound keys; rows without a word, key or
    definition are dropped."""
    infl = {}
    ids = {e["id"] for e in entries}
    for lemma_id, form, tag in db.execute("SELECT lemma_id, form, tag FROM inflections ORDER BY id"):
        if lemma_id in ids:
            infl.setdefault(lemma_id, []).append([form, tag])
    out = []
    for e in entries:
        e["inflections"] = infl.get(e["id"], [])
        e["phonetic_key"] = stored_key(e["word"])
        if e["word"].strip() and e["phonetic_key"] and e["definition"].strip():
            out.append(e)
    return out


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


def split_lexicon(entries, rich_nob, rich_nno):
    """Rich entries (the most frequent with every field, Bokmål first) and compact rows (the
    rest), each in frequency order."""
    by_rank = sorted(entries, key=lambda e: (e["frequency_rank"], e["order"]))
    full = [e for e in by_rank if e["examples"] and e["synonyms"] and e["dyslexia_note"] and e["inflections"]]
    rich = [e for e in full if e["language"] == "nob"][:rich_nob] + [e for e in full if e["language"] == "nno"][:rich_nno]
    rich_ids = {e["id"] for e in rich}
    compact = [e for e in by_rank if e["id"] not in rich_ids]
    return rich, compact


def load_bilingual(db, per_language, english_per_word):
    """For each of the page's foreign languages, the written records first and then the
    lexicon's other records, each by the frequency of their Norwegian word (the lists are
    extended at their ends, so their own order is not the frequency order), `per_language` in all; then, for the Norwegian words those keep, their first
    `english_per_word` English records, so the English view has them too."""
    written = written_bilingual()
    rank = dict(db.execute("SELECT word, MIN(frequency_rank) FROM lemmata WHERE language = 'nob' GROUP BY word"))
    unranked = max(rank.values(), default=0) + 1
    by_language = {code: [] for code in FOREIGN_CODES}
    rows = db.execute(
        "SELECT id, source_word, source_lang, target_lang, translation, transliteration, word_class, "
        "example_source, example_target, usage_note, conjugations FROM bilingual_entries ORDER BY id")
    for row in rows:
        sl, tl = row[2], row[3]
        foreign = tl if sl == "no" else sl
        if foreign not in by_language:
            continue
        norwegian = row[1] if sl == "no" else row[4]
        place = written.get(foreign, {}).get(norwegian) if sl == "no" else None
        order = (0 if place is not None else 1, rank.get(norwegian, unranked), row[0])
        by_language[foreign].append((order, row))
    kept = {}
    for records in by_language.values():
        records.sort(key=lambda r: r[0])
        for _, row in records[:per_language]:
            kept[row[0]] = row
    words = {r[1] for r in kept.values() if r[2] == "no"}
    english = {}
    for _, row in sorted(by_language.get("en", []), key=lambda r: r[1][0]):
        if row[2] == "no" and row[1] in words:
            english[row[1]] = english.get(row[1], 0) + 1
            if english[row[1]] <= english_per_word:
                kept[row[0]] = row
    kept = list(kept.values())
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
    """Writes the value compactly; answers its length in characters."""
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return len(text)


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
    ap.add_argument("--rich-nob", type=int, default=150, help="rich Bokmål entries (default %(default)s)")
    ap.add_argument("--rich-nno", type=int, default=100, help="rich Nynorsk entries (default %(default)s)")
    # Today's Nynorsk ranks and definitions would push the Bokmål words out of the engine's six
    # suggestions, so by default only the written Nynorsk articles are shipped.
    ap.add_argument("--nno-rows", type=int, default=1500,
                    help="Nynorsk headwords in all, the written ones first, then the lexicon's most "
                         "frequent; 0 keeps the written ones only (default %(default)s)")
    ap.add_argument("--per-language", type=int, default=400,
                    help="bilingual records per foreign language, the written ones first (default %(default)s)")
    ap.add_argument("--english-per-word", type=int, default=2,
                    help="English records of each Norwegian word kept (default %(default)s)")
    args = ap.parse_args()
    if not os.path.isfile(args.db):
        print(f"Leksikonet mangler: {args.db} (bygg det først med ./scripts/build.sh)", file=sys.stderr)
        return 1
    if args.if_stale and not is_stale(args.db, args.out):
        return 0
    os.makedirs(args.out, exist_ok=True)
    db = sqlite3.connect(f"file:{args.db}?mode=ro", uri=True)
    keys = written_headwords()
    entries, missing = load_entries(db, keys)
    written_nno = sum(1 for e in entries if e["language"] == "nno")
    entries += load_frequent(db, "nno", args.nno_rows - written_nno, {e["id"] for e in entries}, len(keys))
    entries = with_forms(db, entries)
    rich, compact = split_lexicon(entries, args.rich_nob, args.rich_nno)
    bilingual = load_bilingual(db, args.per_language, args.english_per_word)
    figures = load_figures(db)
    db.close()
    size = write_json(os.path.join(args.out, "lexicon.json"),
                      {"rich": [rich_entry(e) for e in rich], "compact": [compact_row(e) for e in compact]})
    size += write_json(os.path.join(args.out, "bilingual.json"), bilingual)
    write_json(os.path.join(args.out, "sources.json"), load_sources())
    write_json(os.path.join(args.out, "figures.json"), figures)
    per_lang = {}
    for b in bilingual:
        pair = f"{b['sourceLang']}->{b['targetLang']}"
        per_lang[pair] = per_lang.get(pair, 0) + 1
    nno = sum(1 for e in entries if e["language"] == "nno")
    print(f"web-export: {len(rich)} rike oppslag, {len(compact)} kompakte rader ({nno} nynorsk), "
          f"{len(bilingual)} tospråklige ({', '.join(f'{k} {v}' for k, v in sorted(per_lang.items()))}); "
          f"{size} tegn i alt; {missing} skrevne oppslagsord finnes ikke i leksikonet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
