#!/usr/bin/env python3
"""Draws the review sample of the translations: random rows per language among the most
frequent Bokmål headwords, as a TSV for the reviewers to fill in.

Usage: review_sample.py --db LEXICON --seed N [--per-language 30] [--top 2000] [--out FILE]

The same lexicon and seed always give the same sample. Each row names its source (written in
the project, or the dictionaries that agreed), so the counts can be split by kind; the
reviewer writes "riktig", "feil" or "kan ikke vurdere" in `vurdering` and, where useful, a
`kommentar`.
"""
import argparse
import os
import random
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from coverage import FOREIGN_LANGUAGES, frequent_headwords  # noqa: E402

COLUMNS = ["språk", "rang", "norsk", "ordklasse", "oversettelse", "uttalehjelp", "eksempel_norsk",
           "eksempel_oversatt", "merknad", "kilde", "vurdering", "kommentar"]
VERDICTS = "riktig / feil / kan ikke vurdere"


def sample(db, seed, per_language, top):
    """The drawn rows, language by language in the page's order, most frequent word first."""
    rank = {w: i + 1 for i, w in enumerate(frequent_headwords(db, top))}
    rows = db.execute(
        "SELECT b.id, b.target_lang, b.source_word, b.word_class, b.translation, b.transliteration, "
        "b.example_source, b.example_target, b.usage_note, coalesce(s.source, '') "
        "FROM bilingual_entries b LEFT JOIN bilingual_entry_sources s ON s.entry_id = b.id "
        "WHERE b.source_lang = 'no' ORDER BY b.id").fetchall()
    rng = random.Random(seed)
    out = []
    for lang in FOREIGN_LANGUAGES:
        pool = [r for r in rows if r[1] == lang and r[2] in rank]
        drawn = rng.sample(pool, min(per_language, len(pool)))
        drawn.sort(key=lambda r: (rank[r[2]], r[0]))
        out += [(lang, rank[r[2]], *r[2:]) for r in drawn]
    return out


def clean(value):
    """One TSV cell: no tab or line break inside."""
    return " ".join(str(value or "").split())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--db", required=True)
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--per-language", type=int, default=30)
    ap.add_argument("--top", type=int, default=2000)
    ap.add_argument("--out", help="the TSV to write (default: standard output)")
    args = ap.parse_args()
    db = sqlite3.connect(f"file:{args.db}?mode=ro", uri=True)
    drawn = sample(db, args.seed, args.per_language, args.top)
    fh = open(args.out, "w", encoding="utf-8") if args.out else sys.stdout
    fh.write(f"# Utvalg til gjennomlesing: {args.per_language} tilfeldige rader per språk blant de "
             f"{args.top} vanligste oppslagsordene, frø {args.seed}. Vurdering: {VERDICTS}.\n")
    fh.write("\t".join(COLUMNS) + "\n")
    for row in drawn:
        fh.write("\t".join(clean(v) for v in row) + "\t\t\n")
    if args.out:
        fh.close()
        counts = {}
        for row in drawn:
            counts[row[0]] = counts.get(row[0], 0) + 1
        print(f"{len(drawn)} rader skrevet til {args.out} "
              f"({', '.join(f'{k} {v}' for k, v in counts.items())})", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
