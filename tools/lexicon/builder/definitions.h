#pragma once
// Composed definitions for the headwords that have no written article: plain Bokmål built from
// what the data knows (the parts of a compound and the meaning of its last part, the English
// translation, synonyms of the same word class, the other standard's spelling), never only the
// word class.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumora::lexicon {

// Said when the data knows nothing but the word class.
inline constexpr const char* kNoExplanation = "Ordet står i ordlista, men har ingen forklaring ennå.";

// The word classes a spelling has as a headword of one standard.
using ClassesOf = std::function<const std::set<std::string>*(const std::string& word)>;

// The thesaurus meanings that belong to `word_class`: each meaning goes to the class, among
// the ones `word` has, that most of its one-word synonyms have (a meaning no synonym tells
// about goes to the word's only content class, or nowhere). Within a meaning, a one-word
// synonym known only in other classes is left out. At most `max` synonyms, single words or
// two-word phrases without the thesaurus's bracketed remarks.
std::vector<std::string> class_synonyms(const std::string& word, const std::string& word_class,
                                        const std::vector<std::vector<std::string>>& meanings,
                                        const ClassesOf& classes_of, std::size_t max);

struct CompoundParts {
  std::string head, tail;
};

// What the splitter may ask of the lexicon of the word's own standard.
struct CompoundLexicon {
  // Whether `word` is a usable part of class `cls`: a headword in common use.
  std::function<bool(const std::string& word, const std::string& cls)> is_headword;
  // Whether `word` is a headword of class `cls` at all, however rare: another reading of the
  // letters makes a split unsure even when its parts are too rare to be offered ("luft" +
  // "speiling" against "luft" + "peiling"). May be empty (then `is_headword` answers).
  std::function<bool(const std::string& word, const std::string& cls)> is_word;
  // Whether a verb of that spelling is a headword at all.
  std::function<bool(const std::string& word)> is_verb;
  // Whether `word` is a neuter noun (a joining "s" may replace its final "e": "riks" of «rike»).
  std::function<bool(const std::string& word)> is_neuter_noun;
  // How the whole word's English glosses judge a last part: 1 when they share a word with the
  // part's glosses, -1 when both have glosses and share none, 0 when one side has none. May be
  // empty (no glosses known).
  std::function<int(const std::string& tail)> gloss_match;
  // The best rank of `word` among the content classes (smaller is more used); may be empty.
  // Where the first part as written is no noun, a more used noun before the joining letter
  // is meant ("lam" + "e" in "lammekjøtt", not the verb «lamme»; but «presse» in
  // "pressefolk", «spare» in "spareordning").
  std::function<std::int64_t(const std::string& word)> head_rank;
  // How many first letters the word shares with one of its English glosses: a word whose
  // gloss spells it on past the first part is a loan word, not a compound ("zoologisk" of
  // "zoological" is no «zoo» + «logisk»).
  std::size_t cognate_prefix = 0;
};

// "skap" and "dom" end derivations ("vennskap", "barndom") more often than they name a
// cupboard or a judgement, unless a joining letter shows a compound ("dødsdom",
// "klesskap"); "løs" and "vis" always do ("meningsløs" is without meaning, not loose;
// "månedsvis" is no manner); an adjective in "-bar", or "bar" after a word that is
// no noun, is a derivation too ("brukbar", "stillbar"), a noun after a noun a bar
// ("kaffebar"). `joined` tells whether the first part was joined by "s" or "e".
bool derivation_suffix(const std::string& tail, const std::string& word_class, bool head_is_noun, bool joined);

// The parts of `word`: a last part that is a headword of the same class, after a first part
// of at least three letters that is a headword of a content class (itself, or followed by a
// joining "s" or "e", or with one of three equal consonants left out: "slutt" and "tegn" in
// "sluttegn"). The longest first part wins ("sykehus" and "eier" in "sykehuseier"), unless
// the letters also read as another pair whose last part is not the same word (for example
// "buss" + "topp" against "buss" + "stopp", "tre" + "lag" against "tre" + "slag"): then the
// English glosses decide where exactly one reading shares a word with them, else there is
// no split. A split whose last part the word's glosses contradict ("genetiker" is no kind of
// «etiker») is none either. Nouns in -ing/-ning/-sel/-ering and participles in -ende that
// come from a verb are derivations and get no parts.
std::optional<CompoundParts> compound_parts(const std::string& word, const std::string& word_class,
                                            const CompoundLexicon& lexicon);

struct ArticleFacts {
  std::string word_class;
  std::string gender;        // "hankjønn", ... or ""
  std::string name_kind;     // "stedsnavn", ... or ""
  std::optional<CompoundParts> parts;
  std::vector<std::string> english;
  std::vector<std::string> synonyms;
  std::string other_label;   // "Nynorsk" / "Bokmål"
  std::vector<std::string> other_forms;
};

// "1. substantiv, hankjønn. Sammensatt av «hus» og «vegg». Engelsk: … . Liknende ord:
// … . Nynorsk: … ." — or, with nothing known beyond the class, the class and kNoExplanation.
std::string compose_definition(const ArticleFacts& facts);

}  // namespace lumora::lexicon
