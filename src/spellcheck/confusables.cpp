/*
 * Holds a fixed table of 45 correctly spelt but easily mixed-up words, Bokmål first and English
 * after, each with a Norwegian note and a list of the words it is mixed up with, its own word
 * first. confusable_entry builds a key with trim_lower and scans the table for an equal word;
 * confusables_for takes that entry's list and maps each listed word back to its own entry. Neither
 * lookup reads the language field, so Bokmål and English words share one key space. Returned
 * pointers point into the table, which has static storage, so callers may keep them.
 */
#include "spellcheck/confusables.h"

#include "spellcheck/text.h"

namespace lumora::spellcheck {

// Spelt right but the wrong word: Bokmål pairs first, then English homophones.
const std::array<ConfusableEntry, 45> CONFUSABLE_WORDS = {{
    {"og", "nob", "konjunksjon",
     "Forvekslingsord: «og» binder sammen (du og jeg, lese og skrive) • «å» står kun foran verb i infinitiv (å lese).",
     {"og", "å"}},
    {"å", "nob", "infinitivsmerke",
     "Forvekslingsord: «å» står foran verb i infinitiv (å løpe, å skrive) • «og» binder sammen to like ord (kaffe og te).",
     {"å", "og"}},
    {"da", "nob", "konjunksjon",
     "Huskeregel: Den gang da, hver gang når! «Da» brukes om én bestemt hendelse i fortid (da jeg var liten).",
     {"da", "når"}},
    {"når", "nob", "konjunksjon",
     "Huskeregel: Den gang da, hver gang når! «Når» brukes om noe som skjer gjentatte ganger eller i fremtid.",
     {"når", "da"}},
    {"vært", "nob", "verb",
     "Forvekslingsord: «vært» = å være (har vært hjemme) • «hvert» = alle/mengde (hvert år) • «vert» = husvert.",
     {"vært", "hvert", "vert"}},
    {"hvert", "nob", "determinativ",
     "Forvekslingsord: «hvert» = mengde (hvert eneste år) • «vært» = verb (har vært der) • «vert» = husvert.",
     {"hvert", "vært", "vert"}},
    {"vert", "nob", "substantiv",
     "Forvekslingsord: «vert» = en som tar imot gjester (husvert) • «vært» = har vært • «hvert» = hvert år.",
     {"vert", "vært", "hvert"}},
    {"ennå", "nob", "adverb",
     "Forvekslingsord: «ennå» brukes om tid (bussen har ikke kommet ennå) • «enda» brukes om grad (enda bedre).",
     {"ennå", "enda"}},
    {"enda", "nob", "adverb",
     "Forvekslingsord: «enda» brukes om grad (enda større) • «ennå» brukes om tid (ikke ferdig ennå).",
     {"enda", "ennå"}},
    {"skjære", "nob", "verb/substantiv",
     "Forvekslingsord (skj/kj): «skjære» = kutte med kniv eller fuglen skjære • «kjære» = noen man er glad i.",
     {"skjære", "kjære", "tjære"}},
    {"kjære", "nob", "adjektiv",
     "Forvekslingsord (kj/skj): «kjære» = noen man er glad i (kjære venn) • «skjære» = kutte med kniv.",
     {"kjære", "skjære"}},
    {"hjul", "nob", "substantiv",
     "Forvekslingsord (stum h): «hjul» = sykkelhjul/bilhjul • «jul» = julefeiring i desember.",
     {"hjul", "jul"}},
    {"jul", "nob", "substantiv",
     "Forvekslingsord: «jul» = høytiden i desember • «hjul» (med h) = bilhjul/sykkelhjul.",
     {"jul", "hjul"}},
    {"hvor", "nob", "adverb",
     "Forvekslingsord: «hvor» = spørreord om sted (hvor bor du?) • «vår» = årstiden vår eller eieform (vår bil).",
     {"hvor", "vår"}},
    {"vår", "nob", "substantiv/pronomen",
     "Forvekslingsord: «vår» = årstiden eller vår bok • «hvor» (med hv) = spørreord (hvor er du?).",
     {"vår", "hvor"}},
    {"for", "nob", "preposisjon",
     "Forvekslingsord: «for» = preposisjon (for deg) • «får» = verb (får en gave) eller sau • «fôr» = dyremat.",
     {"for", "får", "fôr"}},
    {"får", "nob", "verb/substantiv",
     "Forvekslingsord: «får» = mottar (jeg får hjelp) • «for» = preposisjon (for stor) • «fôr» = dyremat.",
     {"får", "for", "fôr"}},
    {"finne", "nob", "verb",
     "Dobbel konsonant: «finne» (med to n-er) = lete og finne • «fine» (én n) = pene/flotte.",
     {"finne", "fine"}},
    {"fine", "nob", "adjektiv",
     "Enkel konsonant: «fine» (én n) = pene • «finne» (to n-er) = å finne noe.",
     {"fine", "finne"}},
    {"tak", "nob", "substantiv",
     "Dobbel konsonant: «tak» (én k) = hustak • «takk» (to k-er) = tusen takk.",
     {"tak", "takk"}},
    {"takk", "nob", "substantiv",
     "Dobbel konsonant: «takk» (to k-er) = tusen takk • «tak» (én k) = hustak.",
     {"takk", "tak"}},
    {"pen", "nob", "adjektiv",
     "Dobbel konsonant: «pen» (én n) = vakker • «penn» (to n-er) = kulepenn å skrive med.",
     {"pen", "penn"}},
    {"penn", "nob", "substantiv",
     "Dobbel konsonant: «penn» (to n-er) = kulepenn å skrive med • «pen» (én n) = vakker.",
     {"penn", "pen"}},
    {"their", "en", "pronomen (engelsk)",
     "Engelsk homofon: «their» = deres (their house) • «there» = der/dit (over there) • «they're» = they are (de er).",
     {"their", "there", "they're"}},
    {"there", "en", "adverb (engelsk)",
     "Engelsk homofon: «there» = der/det finnes (over there) • «their» = deres (their car) • «they're» = they are (de er).",
     {"there", "their", "they're"}},
    {"they're", "en", "kortform (engelsk)",
     "Engelsk homofon: «they're» = they are (de er) • «their» = deres • «there» = der borte.",
     {"they're", "their", "there"}},
    {"to", "en", "preposisjon (engelsk)",
     "Engelsk homofon: «to» = til/å (go to school) • «too» = også / altfor (too much, me too) • «two» = tallet 2.",
     {"to", "too", "two"}},
    {"too", "en", "adverb (engelsk)",
     "Engelsk homofon: «too» = også / altfor (too cold, me too) • «to» = til/å • «two» = tallet 2.",
     {"too", "to", "two"}},
    {"two", "en", "tallord (engelsk)",
     "Engelsk homofon: «two» = tallet 2 • «to» = til/å • «too» = også / altfor.",
     {"two", "to", "too"}},
    {"your", "en", "pronomen (engelsk)",
     "Engelsk homofon: «your» = din/ditt (your book) • «you're» = you are (du er: you're right).",
     {"your", "you're"}},
    {"you're", "en", "kortform (engelsk)",
     "Engelsk homofon: «you're» = you are (du er) • «your» = din/ditt (your phone).",
     {"you're", "your"}},
    {"its", "en", "pronomen (engelsk)",
     "Engelsk homofon: «its» (uten apostrof) = dens/sin (the dog wagged its tail) • «it's» = it is (det er).",
     {"its", "it's"}},
    {"it's", "en", "kortform (engelsk)",
     "Engelsk homofon: «it's» = it is / it has (det er) • «its» (uten apostrof) = dens/sin.",
     {"it's", "its"}},
    {"than", "en", "konjunksjon (engelsk)",
     "Engelsk forvekslingsord: «than» (med a) = enn ved sammenligning (bigger than) • «then» (med e) = da/deretter.",
     {"than", "then"}},
    {"then", "en", "adverb (engelsk)",
     "Engelsk forvekslingsord: «then» (med e) = da/så/deretter (back then) • «than» (med a) = enn (better than).",
     {"then", "than"}},
    {"affect", "en", "verb (engelsk)",
     "Engelsk forvekslingsord: «affect» = å påvirke (verb) • «effect» = en virkning/effekt (substantiv).",
     {"affect", "effect"}},
    {"effect", "en", "substantiv (engelsk)",
     "Engelsk forvekslingsord: «effect» = en virkning/effekt (substantiv) • «affect» = å påvirke (verb).",
     {"effect", "affect"}},
    {"which", "en", "pronomen (engelsk)",
     "Engelsk homofon: «which» = hvilken/som • «witch» (med t) = heks.",
     {"which", "witch"}},
    {"witch", "en", "substantiv (engelsk)",
     "Engelsk homofon: «witch» (med t) = heks • «which» = hvilken/som.",
     {"witch", "which"}},
    {"where", "en", "adverb (engelsk)",
     "Engelsk forvekslingsord: «where» = hvor (sted) • «were» = var (fortid av are) • «we're» = we are (vi er).",
     {"where", "were", "we're"}},
    {"were", "en", "verb (engelsk)",
     "Engelsk forvekslingsord: «were» = var (you/they were) • «where» (med h) = hvor • «we're» = we are.",
     {"were", "where", "we're"}},
    {"weather", "en", "substantiv (engelsk)",
     "Engelsk homofon: «weather» = vær/klima • «whether» = hvorvidt / om (whether or not).",
     {"weather", "whether"}},
    {"whether", "en", "konjunksjon (engelsk)",
     "Engelsk homofon: «whether» = hvorvidt / om • «weather» = vær/klima.",
     {"whether", "weather"}},
    {"lose", "en", "verb (engelsk)",
     "Engelsk forvekslingsord: «lose» (én o) = å tape/miste • «loose» (to o-er) = løs (ikke stram).",
     {"lose", "loose"}},
    {"loose", "en", "adjektiv (engelsk)",
     "Engelsk forvekslingsord: «loose» (to o-er) = løs • «lose» (én o) = å tape/miste.",
     {"loose", "lose"}},
}};

// Linear scan over all 45 entries; each table word occurs once, so the first match is the only
// one. Because the language is not checked, "to" in Norwegian text still finds the English entry,
// and "for" always finds the Bokmål one.
const ConfusableEntry* confusable_entry(std::string_view word) {
  // Table words are stored in lower case and compared exactly, so the input goes through
  // trim_lower first and gets no other folding.
  const std::string key = trim_lower(word);
  for (const auto& e : CONFUSABLE_WORDS)
    if (e.word == key) return &e;
  // Null for any word outside the table, including empty input, since no entry has an empty word.
  return nullptr;
}

// Because every list in the table starts with the entry's own word, the result starts with the
// looked-up entry itself.
std::vector<const ConfusableEntry*> confusables_for(std::string_view text) {
  std::vector<const ConfusableEntry*> out;
  const ConfusableEntry* entry = confusable_entry(text);
  // No entry means no list to follow, so the result is empty rather than holding only the word.
  if (!entry) return out;
  // Lists hold two or three words, and words without an entry are dropped: "skjære" lists "tjære",
  // which has none, so the result is the entries for "skjære" and "kjære"; "for" yields "for" and
  // "får" but not "fôr"; "where" yields "where" and "were" but not "we're".
  for (std::string_view w : entry->confusables) {
    // A second linear scan, at most 45 comparisons per listed word, so a whole call costs at most
    // a few hundred string comparisons.
    for (const auto& e : CONFUSABLE_WORDS) {
      // List words are written lower case like the table words, so they are compared as they
      // stand, with no trim_lower step.
      if (e.word == w) {
        out.push_back(&e);
        // Stops at the first match; since table words are unique, this only saves comparisons.
        break;
      }
    }
  }
  // Order follows the entry's list, not the table: "vert" gives vert, vært, hvert although "vært"
  // comes before "vert" in the table.
  return out;
}

}  // namespace lumora::spellcheck
