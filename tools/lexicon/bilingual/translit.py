"""Pronunciation aids in Norwegian letters for translations in another script.

Russian follows the Norwegian transliteration of Cyrillic that Norwegian newspapers and
reference works use (ш sj, ж zj, ч tsj, щ sjtsj, х kh, ц ts, ю ju, я ja, е je at the start
and after a vowel): it is letter by letter and shows neither stress nor reduced vowels.
Arabic script does not write short vowels, so a letter-by-letter reading would leave them
out; Arabic aids are therefore made from the vocalised IPA pronunciation that the
Arabic-English dictionary gives for the word, respelled with Norwegian letters, and only a
word without one falls back to its letters (long vowels and consonants only).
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


_ARABIC = {
    "ا": "a", "أ": "a", "إ": "i", "آ": "a:", "ب": "b", "ت": "t", "ث": "th", "ج": "dj",
    "ح": "h", "خ": "kh", "د": "d", "ذ": "dh", "ر": "r", "ز": "z", "س": "s", "ش": "sj",
    "ص": "s", "ض": "d", "ط": "t", "ظ": "z", "ع": "'", "غ": "gh", "ف": "f", "ق": "q",
    "ك": "k", "ل": "l", "م": "m", "ن": "n", "ه": "h", "و": "w", "ي": "j", "ى": "a",
    "ة": "a", "ء": "'", "ؤ": "'", "ئ": "'", "َ": "a", "ُ": "u", "ِ": "i", "ْ": "",
    "ً": "an", "ٌ": "un", "ٍ": "in", "پ": "p", "چ": "tsj", "ژ": "zj", "گ": "g", "ک": "k",
    "ی": "j", "\u0640": "",
}


def romanise_arabic_letters(text):
    """The written letters only (no short vowels unless marked): 'كتاب' -> 'ktab'."""
    out = []
    for ch in text:
        if ch == "\u0651" and out:  # shadda doubles the consonant before it
            out.append(out[-1])
        elif ch in _ARABIC:
            out.append(_ARABIC[ch])
        elif ch.isspace() or ch == "-":
            out.append(ch)
    return "".join(out).strip("'")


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
