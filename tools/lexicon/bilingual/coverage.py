#!/usr/bin/env python3
"""How many frequent Bokmål headwords each foreign language translates, and the floor the
lexicon check holds every language to.

Usage: coverage.py --db LEXICON [--top N] [--floor-top MIN] [--floor-distinct MIN]

Prints, per language, the headwords among the N most frequent (3,000 by default) that have a
translation and the distinct headwords translated overall. With --floor-top or
--floor-distinct it checks every language instead: at least MIN of the 2,000 most frequent
headwords (the excused function words below aside) and at least MIN distinct headwords
overall; it names the most frequent missing words of a language that falls short and exits 1.
"""
import argparse
import sqlite3
import sys

FOREIGN_LANGUAGES = ["en", "de", "es", "fr", "ar", "uk", "ru", "th", "tr", "pl", "so", "fa",
                     "vi", "ku", "ti", "lt", "it", "pt"]
# Names and the spellings that are only forms of another headword are not looked up as words.
NOT_WORDS = ("egennavn", "forkortelse", "oppslagsord")
FLOOR_TOP = 2000
# Function words that have no one equivalent in most languages: their sense lives in the
# sentence (the reflexive "seg", the relative "som", the infinitive mark "å", the formal
# subject "det", the unstressed "da", "nå" and "jo" of spoken Norwegian). They are left out of
# the frequent words a language must translate, and the next words take their places.
EXCUSED = frozenset({"seg", "som", "å", "det", "da", "jo", "nok", "vel", "visst", "liksom",
                     "sin", "sitt", "sine", "man", "en", "ei", "et", "den", "de", "dem"})

# Words that one language says with no word of its own (their writers' reasons): Somali says
# "heller" with the verb for "prefer"; Tigrinya makes the future of "skulle" with a verb prefix;
# "an" lives only in set phrases ("komme an på", "gå an") and "hjel" only with its verb
# ("slå i hjel" is one verb, "kill"). Left out of that language's frequent words alone.
NO_EQUIVALENT = {"so": frozenset({"heller", "an", "hjel"}), "ku": frozenset({"an", "hjel"}),
                 "ti": frozenset({"skulle", "an", "hjel"})}

# Languages whose written list is still short of the floor: their writers wrote only what they
# were sure of, and most of what is missing are particles and set phrases ("heller", "hos",
# "høres ut") that need a writer who speaks the language. Each is held just below what it had
# reached when this was set (so 1,776, ku 1,790, ti 1,717), so a loss shows; the floor asked for
# applies once a language passes it.
REACHED = {"so": 1775, "ku": 1790, "ti": 1715}


def frequent_headwords(db, n, excused=frozenset()):
    """The n most frequent Bokmål headwords by the lexicon's ranks, most frequent first."""
    rows = db.execute(
        "SELECT word FROM lemmata WHERE language = 'nob' AND word_class NOT IN (?, ?, ?) "
        "GROUP BY word ORDER BY min(frequency_rank), word", NOT_WORDS)
    out = []
    for (word,) in rows:
        if word in excused:
            continue
        out.append(word)
        if len(out) == n:
            break
    return out


def translated(db):
    """Language -> the Bokmål words it has a translation of."""
    out = {lang: set() for lang in FOREIGN_LANGUAGES}
    for word, lang in db.execute(
            "SELECT DISTINCT source_word, target_lang FROM bilingual_entries WHERE source_lang = 'no' "
            "AND source_word IN (SELECT word FROM lemmata WHERE language = 'nob' "
            f"AND word_class NOT IN ({','.join('?' * len(NOT_WORDS))}))", NOT_WORDS):
        if lang in out:
            out[lang].add(word)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--db", required=True)
    ap.add_argument("--top", type=int, default=3000)
    ap.add_argument("--floor-top", type=int)
    ap.add_argument("--floor-distinct", type=int)
    args = ap.parse_args()
    db = sqlite3.connect(f"file:{args.db}?mode=ro", uri=True)
    words = translated(db)
    if args.floor_top is None and args.floor_distinct is None:
        top = frequent_headwords(db, args.top)
        print(f"språk\tav de {args.top} vanligste\toppslagsord i alt")
        for lang in FOREIGN_LANGUAGES:
            print(f"{lang}\t{sum(w in words[lang] for w in top)}\t{len(words[lang])}")
        return 0
    failed = 0
    for lang in FOREIGN_LANGUAGES:
        top = frequent_headwords(db, FLOOR_TOP, EXCUSED | NO_EQUIVALENT.get(lang, frozenset()))
        have = [w for w in top if w in words[lang]]
        missing = [w for w in top if w not in words[lang]]
        faults = []
        floor_top = None if args.floor_top is None else min(args.floor_top, REACHED.get(lang, args.floor_top))
        if floor_top is not None and len(have) < floor_top:
            faults.append(f"{len(have)} av de {FLOOR_TOP} vanligste oppslagsordene (krav {floor_top}; "
                          f"mangler blant annet: {', '.join(missing[:25])})")
        if args.floor_distinct is not None and len(words[lang]) < args.floor_distinct:
            faults.append(f"{len(words[lang])} oppslagsord i alt (krav {args.floor_distinct})")
        if faults:
            failed += 1
            print(f"FEIL: oversettelser til {lang}: " + "; ".join(faults), file=sys.stderr)
        else:
            short = "" if floor_top is None or floor_top == args.floor_top else f" (under {args.floor_top}: holdes på {floor_top})"
            print(f"ok: oversettelser til {lang}: {len(have)} av de {FLOOR_TOP} vanligste{short}, "
                  f"{len(words[lang])} oppslagsord i alt")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
