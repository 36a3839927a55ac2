#!/usr/bin/env python3
"""Writes general_typos.tsv: ordinary typing slips of Norwegian words, names and loanwords.

The intended words are drawn from the frequency list (words the Bokmål word list also has),
with a fixed seed so the list is the same every time. Each slip is one or two keystrokes off:
a letter missing, doubled, undoubled, swapped with its neighbour, a neighbouring key, a vowel
for another, a letter too many, and the first-letter changes of loanwords (c/k, z/s, ph/f,
w/v, ch/sj). Names are typed in lower case, as pupils type them.
Only words that are headwords of the lexicon LEXICON are taken, since prediction offers
headwords.
usage: make_general_typos.py FREQ_LIST WORD_LIST LEXICON OUT
"""
import random
import sqlite3
import sys

NEIGHBOURS = {
    'q': 'wa', 'w': 'qes', 'e': 'wrd', 'r': 'etf', 't': 'ryg', 'y': 'tuh', 'u': 'yij', 'i': 'uok',
    'o': 'ipl', 'p': 'oå', 'å': 'pæ', 'a': 'sq', 's': 'adw', 'd': 'sfe', 'f': 'dgr', 'g': 'fht',
    'h': 'gjy', 'j': 'hku', 'k': 'jli', 'l': 'kø', 'ø': 'læ', 'æ': 'øå', 'z': 'xs', 'x': 'zc',
    'c': 'xv', 'v': 'cb', 'b': 'vn', 'n': 'bm', 'm': 'n',
}
VOWELS = 'aeiouyæøå'
NAMES = ['Oslo', 'Bergen', 'Trondheim', 'Stavanger', 'Tromsø', 'Kristiansand', 'Drammen',
         'Fredrikstad', 'Norge', 'Sverige', 'Danmark', 'Tyskland', 'Frankrike', 'England',
         'Amerika', 'Europa', 'Afrika', 'Australia', 'Spania', 'Italia', 'Finland', 'Island',
         'Russland', 'Kina', 'Japan', 'Polen', 'Hellas', 'Nederland', 'Belgia', 'Sveits',
         'Østerrike', 'Portugal', 'Canada', 'Mexico', 'Brasil', 'Egypt', 'India', 'Irland',
         'London', 'Paris', 'Berlin', 'Stockholm', 'København', 'Helsinki', 'Roma', 'Madrid',
         'Lillehammer', 'Bodø', 'Hamar', 'Molde', 'Ålesund', 'Haugesund', 'Sandnes', 'Tønsberg',
         'Larvik', 'Arendal', 'Gjøvik', 'Harstad', 'Narvik', 'Alta', 'Kirkenes', 'Svalbard']
LOANWORDS = [('computer', 'komputer'), ('weekend', 'wekend'), ('design', 'disign'),
             ('cowboy', 'kowboy'), ('sjokolade', 'chokolade'), ('sjampo', 'champo'),
             ('sjåfør', 'chåfør'), ('kafé', 'cafe'), ('sjanse', 'chanse'), ('sjarmerende', 'charmerende'),
             ('telefon', 'telephon'), ('fotografi', 'photografi'), ('filosofi', 'philosofi'),
             ('sosial', 'zosial'), ('senter', 'center'), ('sirkus', 'cirkus'), ('sykkel', 'cykkel'),
             ('sigarett', 'cigarett'), ('sitron', 'citron'), ('sement', 'cement'), ('kakao', 'cacao'),
             ('konsert', 'consert'), ('kontakt', 'contakt'), ('kultur', 'cultur'), ('kamera', 'camera'),
             ('kapasitet', 'capasitet'), ('karriere', 'carriere'), ('klasse', 'classe'),
             ('kvalitet', 'qualitet'), ('kvartal', 'quartal'), ('sone', 'zone'), ('sebra', 'zebra'),
             ('null', 'nul'), ('jazz', 'jaz'), ('pizza', 'pitza'), ('vaffel', 'waffel'),
             ('dusj', 'dush'), ('juice', 'jus'), ('jeans', 'jens'), ('tekst', 'text'),
             ('eksempel', 'exempel'), ('eksamen', 'examen'), ('eksperiment', 'experiment'),
             ('taxi', 'taksi'), ('musikk', 'musik'), ('fysikk', 'fysik'), ('teknikk', 'teknik'),
             ('kritikk', 'kritik'), ('politikk', 'politik'), ('matematikk', 'matematik'),
             ('mobil', 'mobill'), ('internett', 'internet'), ('video', 'vidio'), ('data', 'dada'),
             ('tema', 'thema'), ('teater', 'theater'), ('teori', 'theori'), ('rytme', 'rythme'),
             ('film', 'filn'), ('manus', 'manuss')]


def one_slip(w, rng):
    i = rng.randrange(len(w))
    kind = rng.choice(['drop', 'double', 'undouble', 'swap', 'key', 'vowel', 'extra'])
    if kind == 'drop' and len(w) > 4:
        return w[:i] + w[i + 1:]
    if kind == 'double' and i > 0 and w[i].isalpha() and w[i] not in VOWELS:
        return w[:i + 1] + w[i] + w[i + 1:]
    if kind == 'undouble':
        for j in range(len(w) - 1):
            if w[j] == w[j + 1]:
                return w[:j] + w[j + 1:]
        return None
    if kind == 'swap' and i + 1 < len(w) and w[i] != w[i + 1] and i > 0:
        return w[:i] + w[i + 1] + w[i] + w[i + 2:]
    if kind == 'key' and w[i] in NEIGHBOURS and i > 0:
        return w[:i] + rng.choice(NEIGHBOURS[w[i]]) + w[i + 1:]
    if kind == 'vowel' and w[i] in VOWELS:
        return w[:i] + rng.choice([v for v in 'aeiouy' if v != w[i]]) + w[i + 1:]
    if kind == 'extra' and i > 0 and w[i] in NEIGHBOURS:
        return w[:i] + rng.choice(NEIGHBOURS[w[i]]) + w[i:]
    return None


def slip(w, rng, count):
    for _ in range(50):
        t = w
        for _ in range(count):
            t2 = one_slip(t, rng) if t else None
            if not t2:
                t = None
                break
            t = t2
        if t and t != w:
            return t
    return None


def main():
    freq, wordlist, lexicon, out = sys.argv[1:5]
    db = sqlite3.connect(f'file:{lexicon}?mode=ro', uri=True)
    headwords = {w for (w,) in db.execute("SELECT word FROM lemmata WHERE language = 'nob'")}
    words = set()
    with open(wordlist, encoding='latin-1') as f:
        for line in f:
            words.add(line.strip())
    ranked = []
    with open(freq, encoding='utf-8') as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0].isalpha() and parts[0].islower():
                ranked.append(parts[0])
    rng = random.Random(19)
    pool = [w for w in ranked[300:30000] if len(w) >= 4 and w in words and w in headwords]
    rng.shuffle(pool)
    rows = []
    seen = set()
    def add(typo, intended, why):
        if typo and typo not in seen and typo != intended.lower() and typo not in words:
            seen.add(typo)
            rows.append((typo, intended, why))
    for w in pool[:260]:
        add(slip(w, rng, 1), w, 'en feil')
    for w in [w for w in pool[260:] if len(w) >= 7][:100]:
        add(slip(w, rng, 2), w, 'to feil')
    long_words = [w for w in pool[600:] if len(w) >= 9]
    for w in long_words[:60]:
        add(slip(w, rng, rng.choice([1, 2])), w, 'langt ord')
    for n in [n for n in NAMES if n in headwords]:
        add(slip(n.lower(), rng, 1), n, 'navn')
    for right, typo in [p for p in LOANWORDS if p[0] in headwords]:
        add(typo, right, 'lånord')
    with open(out, 'w', encoding='utf-8') as f:
        f.write('# Ordinary typing slips of Norwegian words, names and loanwords: typed<TAB>intended<TAB>kind.\n')
        f.write('# Made by make_general_typos.py (fixed seed) from the frequency list and the Bokmål word list.\n')
        for typo, intended, why in rows:
            f.write(f'{typo}\t{intended}\t{why}\n')
    print(len(rows), file=sys.stderr)


main()
