"""Readers for the FreeDict dictionaries (dictd format) that the bilingual step uses.

Two layouts occur. The WikDict-made dictionaries (English-Norwegian, Polish-Norwegian,
Italian-Norwegian, Polish-English) alternate a line of translations with a line of gloss in
the source language; the older FreeDict dictionaries give one line of translations per sense,
numbered or not, with example, synonym and note lines in between. Both come out as `Entry`
records: the headword, its first pronunciation, its word class and its senses, each sense a
list of `Word` (text and tags such as "fem" or "v") in the dictionary's order.
"""
import re
from dataclasses import dataclass, field

DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def dictd_number(text):
    """dictd's index numbers: base64 digits, most significant first."""
    value = 0
    for ch in text:
        pos = DIGITS.find(ch)
        if pos < 0:
            return 0
        value = value * 64 + pos
    return value


@dataclass
class Word:
    text: str
    tags: tuple = ()


@dataclass
class Entry:
    head: str
    ipa: str = ""
    pos: str = ""  # Norwegian class name, "" when the dictionary gives none
    tags: tuple = ()  # the head's own tags ("masc, n, sg")
    senses: list = field(default_factory=list)  # list of (class or "", [Word])

    def words(self):
        """All translations in order, each once."""
        seen, out = set(), []
        for _, sense in self.senses:
            for w in sense:
                if w.text not in seen:
                    seen.add(w.text)
                    out.append(w)
        return out


POS_CLASSES = {
    "n": "substantiv", "s": "substantiv", "noun": "substantiv", "masc": "substantiv",
    "fem": "substantiv", "neut": "substantiv", "m": "substantiv", "f": "substantiv",
    "v": "verb", "vt": "verb", "vi": "verb", "verb": "verb",
    "adj": "adjektiv", "a": "adjektiv", "adv": "adverb", "prep": "preposisjon",
    "pron": "pronomen", "conj": "konjunksjon", "interj": "interjeksjon", "num": "tallord",
    "det": "determinativ", "pn": "egennavn", "name": "egennavn",
    # The WikDict dictionaries spell some classes out.
    "pronoun": "pronomen", "preposition": "preposisjon", "conjunction": "konjunksjon",
    "interjection": "interjeksjon", "numeral": "tallord",
}


def class_of_tags(tags):
    """The word class that a tag list such as "n, fem" or "V" names, or ""."""
    for tag in tags:
        for part in re.split(r"[,\s]+", tag.strip().lower()):
            if part in POS_CLASSES:
                return POS_CLASSES[part]
    return ""


def raw_entries(dict_text, index_lines, wanted=None):
    """(index headword, entry text) in index order, without the database's own notes; with
    `wanted`, only the headwords whose lower-case form is in it."""
    out = []
    for line in index_lines:
        cells = line.rstrip("\n").split("\t")
        if len(cells) < 3 or cells[0].startswith("00database") or cells[0].startswith("00-"):
            continue
        if wanted is not None and cells[0].lower() not in wanted:
            continue
        off, length = dictd_number(cells[1]), dictd_number(cells[2])
        if off + length > len(dict_text):
            continue
        out.append((cells[0], dict_text[off:off + length].decode("utf-8", "replace")))
    return out


def is_wikdict(dict_text, index_lines):
    for head, text in _info_entries(dict_text, index_lines):
        if "WikDict" in text:
            return True
    return False


def _info_entries(dict_text, index_lines):
    for line in index_lines:
        cells = line.rstrip("\n").split("\t")
        if len(cells) >= 3 and cells[0].startswith("00"):
            off, length = dictd_number(cells[1]), dictd_number(cells[2])
            yield cells[0], dict_text[off:off + length].decode("utf-8", "replace")


def parse_header(line):
    """'house //haʊs// <n>' -> ('house', 'haʊs', ['n'])."""
    tags = []
    m = re.search(r"\s<([^<>]*)>\s*$", line)
    if m:
        tags.append(m.group(1))
        line = line[:m.start()]
    # Alternative forms in parentheses after the pronunciation ("read /ri:d/ (read /../ <>)").
    line = re.sub(r"\s\(.*\)\s*$", "", line)
    ipa = ""
    m = re.search(r"\s/", line)
    if m:
        prons = line[m.start():].strip()
        line = line[:m.start()]
        found = re.search(r"/+([^/]+)/", prons)
        if found:
            ipa = found.group(1).strip()
    return line.strip(), ipa, tags


_BRACKETS = re.compile(r"\[[^\]]*\]|\([^)]*\)|\{[^}]*\}")
_SKIP_START = ('"', "Synonym", "see:", "See also", "Note:", "{", "-", "}}")


def split_words(text):
    """'Haus <neut>, Familie <fem>' -> [Word('Haus', ('neut',)), Word('Familie', ('fem',))]."""
    text = _BRACKETS.sub(" ", text)
    # Commas inside a tag ("<v, intr>") do not separate words.
    text = re.sub(r"<[^<>]*>", lambda m: m.group(0).replace(",", " "), text)
    out = []
    for part in re.split(r"[,;]", text):
        # A sentence after the word ("ferah. glad eye ...") is a phrase of the entry, not it.
        part = re.split(r"\.\s", part, maxsplit=1)[0]
        tags = tuple(t.strip() for t in re.findall(r"<([^<>]*)>", part))
        word = re.sub(r"<[^<>]*>", " ", part)
        word = re.sub(r"\s+", " ", word).strip(" .:\t")
        if word:
            out.append(Word(word, tags))
    return out


def _strip_numbers(line):
    """'2. hjem, heim' -> 'hjem, heim'; 'hus 2.' -> 'hus'; 'I.  <N> 1.  dom' -> 'dom' with 'N'."""
    pos = ""
    line = line.strip()
    m = re.match(r"^[IVX]+\.\s*", line)
    if m:
        line = line[m.end():]
    m = re.match(r"^<([^<>]*)>\s*", line)
    if m:
        pos = class_of_tags([m.group(1)])
        line = line[m.end():]
    line = re.sub(r"^\d+\.\s*", "", line)
    line = re.sub(r"^[a-z]\.(\s+|$)", "", line)
    line = re.sub(r"\s*\d+\.\s*$", "", line)
    return line.strip(), pos


def parse_entry(text, wikdict):
    lines = text.split("\n")
    while lines and not lines[-1].strip():
        lines.pop()
    if len(lines) < 2:
        return None
    head, ipa, tags = parse_header(lines[0])
    entry = Entry(head=head, ipa=ipa, pos=class_of_tags(tags), tags=tuple(tags))
    section = entry.pos
    expect_translation = True
    for raw in lines[1:]:
        if wikdict:
            # Translation and gloss lines alternate.
            if not expect_translation:
                expect_translation = True
                continue
            expect_translation = False
            body, _ = _strip_numbers(raw)
            words = split_words(body)
            if words:
                entry.senses.append((section, words))
            continue
        stripped = raw.strip()
        if not stripped or stripped.startswith(_SKIP_START):
            continue
        body, pos = _strip_numbers(stripped)
        if pos:
            section = pos
        if not body or "(be V:" in body or ":" in body:
            continue
        words = split_words(body)
        if words:
            entry.senses.append((section, words))
    return entry if entry.head and entry.senses else None


def read_dictionary(dict_text, index_lines, wanted=None):
    """Entries of one decompressed dictionary (bytes) and its index (lines)."""
    wikdict = is_wikdict(dict_text, index_lines)
    out = []
    for _, text in raw_entries(dict_text, index_lines, wanted):
        entry = parse_entry(text, wikdict)
        if entry:
            out.append(entry)
    return out


def load(path_dict, path_index, wanted=None):
    import gzip
    opener = gzip.open if path_dict.endswith(".dz") else open
    with opener(path_dict, "rb") as fh:
        data = fh.read()
    with open(path_index, encoding="utf-8", errors="replace") as fh:
        index = fh.readlines()
    return read_dictionary(data, index, wanted)
