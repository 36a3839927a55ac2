"""Pronunciation aids in Norwegian letters for translations in another script.

Russian follows the Norwegian transliteration of Cyrillic that Norwegian newspapers and
reference works use (ш sj, ж zj, ч tsj, щ sjtsj, х kh, ц ts, ю ju, я ja, е je at the start
and after a vowel): it is letter by letter and shows neither stress nor reduced vowels.
Arabic script does not write short vowels, so a letter-by-letter reading would leave them
out; Arabic aids are therefore made only from the vocalised IPA pronunciation that the
Arabic-English dictionary gives for the word, respelled with Norwegian letters.
"""
import re
import unicodedata

_CYRILLIC = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "ж": "zj", "з": "z", "и": "i",
    "й": "j", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r",
    "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts", "ч": "tsj", "ш": "sj",
    "щ": "sjtsj", "ъ": "", "ы": "y", "ь": "", "э": "e", "ю": "ju", "я": "ja",
    # Ukrainian letters, for words that use them.
    "є": "je", "і": "i", "ї": "ji", "ґ": "g",
}
_VOWELS = set("аеёиоуыэюяєіїaeiouy")


def romanise_cyrillic(text):
    """'школа' -> 'sjkola', 'её' -> 'jejo', 'объём' -> 'objom'."""
    text = unicodedata.normalize("NFD", text.lower())
    text = text.replace("\u0301", "").replace("\u0300", "")
    text = unicodedata.normalize("NFC", text)
    out = []
    prev = ""
    for ch in text:
        if ch in ("е", "ё"):
            after_vowel = prev == "" or not prev.isalpha() or prev in _VOWELS or prev in "ъь"
            base = "o" if ch == "ё" else "e"
            if ch == "ё" and prev in "жчшщ":
                out.append("o")
            else:
                out.append(("j" + base) if after_vowel or ch == "ё" else base)
        elif ch in _CYRILLIC:
            out.append(_CYRILLIC[ch])
        else:
            out.append(ch)
        prev = ch
    return "".join(out)


# IPA of the Arabic-English dictionary -> Norwegian letters. Longer keys first.
_IPA = [
    ("d͡ʒ", "dj"), ("dʒ", "dj"), ("t͡ʃ", "tsj"), ("tʃ", "tsj"), ("sˤ", "s"), ("dˤ", "d"),
    ("tˤ", "t"), ("ðˤ", "dh"), ("zˤ", "z"), ("lˤ", "l"), ("aː", "a:"), ("iː", "i:"),
    ("uː", "u:"), ("eː", "e:"), ("oː", "o:"), ("ʃ", "sj"), ("ʒ", "zj"), ("θ", "th"),
    ("ð", "dh"), ("x", "kh"), ("χ", "kh"), ("ħ", "h"), ("ʕ", "'"), ("ʔ", "'"), ("ɣ", "gh"),
    ("ʁ", "gh"), ("ɡ", "g"), ("q", "q"), ("j", "j"), ("w", "w"), ("ɪ", "i"), ("ʊ", "u"),
    ("ə", "e"), ("ɑ", "a"), ("æ", "a"), ("ɛ", "e"), ("ɔ", "o"), ("ɾ", "r"), ("ɫ", "l"),
    ("ˤ", ""), ("ˈ", ""), ("ˌ", ""), ("ː", ":"), (".", ""), ("\u0361", ""),
]


def ipa_to_norwegian(ipa):
    """'ʔalmˈanzil' -> 'almanzil' (a leading glottal stop is not written)."""
    ipa = ipa.strip().strip("/")
    out = []
    i = 0
    while i < len(ipa):
        if ipa[i] == "ː" and out and out[-1] and out[-1][-1] not in "aeiou:":
            # A long consonant is a doubled one, written twice as in Norwegian.
            out.append(out[-1])
            i += 1
            continue
        for key, value in _IPA:
            if ipa.startswith(key, i):
                out.append(value)
                i += len(key)
                break
        else:
            ch = ipa[i]
            out.append(ch if "a" <= ch <= "z" else "")
            i += 1
    text = "".join(out).lstrip("'")
    return re.sub(r"'{2,}", "'", text)


# Letter pairs of the aids that stand for one consonant.
_ONE_CONSONANT = ("tsj", "sj", "kh", "gh", "th", "dh", "zj", "dj", "sh", "ch")
_AID_VOWELS = set("aeiouāēīōūâêîôûáéíóúåæø")


def is_vocalised_arabic_aid(aid):
    """Whether an Arabic pronunciation aid writes the vowels ('kataba', 'madrasa', 'al-kitab'),
    not only the consonants of the script ('ktb', 'aktb', 'hdhdhr'): an Arabic word begins
    with one consonant and never holds three in a row, so an aid that does lacks vowels."""
    words = [w for w in re.split(r"[\s\-]+", aid.lower().replace(":", "")) if w]
    if not words:
        return False
    for word in words:
        for pair in _ONE_CONSONANT:
            word = word.replace(pair, "C")
        shape = "".join("V" if ch in _AID_VOWELS else "C" for ch in word if ch.isalpha() or ch in "'ʔʕʿʾ")
        if "V" not in shape or shape.startswith("CC") or "CCC" in shape:
            return False
    return True


def has_letters_of(text, script):
    """True when `text` holds a letter of `script` ("LATIN", "ARABIC", "CYRILLIC", ...)."""
    for ch in text:
        if ch.isalpha() and unicodedata.name(ch, "").startswith(script):
            return True
    return False


# Letters that the article's l is spoken as (al-shams is said ash-shams).
_SUN_LETTERS = set("تثدذرزسشصضطظلن")


def strip_arabic_article(word, ipa):
    """'المنزل' with IPA 'ʔalmˈanzil' -> ('منزل', 'mˈanzil'). The article is taken off only when
    the pronunciation begins with it (ʔal-, or ʔa- before a sun letter), so that a word whose
    own letters begin with alif and lam ('التزام', 'ʔiltizaːm') keeps them."""
    if not word.startswith("ال") or len(word) <= 3 or word == "الله":
        return word, ipa
    bare = ipa.lstrip("ʔˈˌ")
    if bare.startswith("al"):
        rest = bare[2:]
    elif bare.startswith("a") and word[2] in _SUN_LETTERS:
        rest = bare[1:].lstrip("ˈˌ")
        # The assimilated l may show as a doubled or long consonant; keep one.
        for cons in ("sˤ", "dˤ", "tˤ", "ðˤ", "t̪", "d̪", "ʃ", "θ", "ð", "t", "d", "r", "z", "s", "n", "l"):
            if rest.startswith(cons):
                tail = rest[len(cons):].lstrip("ˈˌ")
                if tail.startswith("ː"):
                    rest = cons + tail[1:]
                elif tail.startswith(cons):
                    rest = cons + tail[len(cons):]
                break
    else:
        return word, ipa
    bare_word = word[2:]
    if bare_word[1:2] == "\u0651" and word[2] in _SUN_LETTERS:
        # The shadda of an assimilated article goes with it.
        bare_word = bare_word[0] + bare_word[2:]
    return bare_word, rest.lstrip("ˈˌ")
